// File services that fail with a device error ask the critical-error
// handler and act on its answer; ordinary failures go straight back to the
// caller. Failures are injected into the scripted machine's file calls.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/scripted/run_files.h"
#include "screen/critical.h"
#include "screen/system.h"
#include "screen_fixture.h"

namespace {

using pc::FileCall;
using pc::scripted::char_at;
using pc::scripted::fail_file_calls;
using pc::scripted::failed_file_calls;
using pc::scripted::push_keys;
using pc::scripted::text_at;

class CriticalFilesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Install_Critical_Handler();
        std::ofstream("STATE.DAT", std::ios::binary) << "old contents";
        shown = {""};
        pc::scripted::on_present([this] {
            const std::string row = text_at(1, 25, 80);
            if (row.find("Try again") != std::string::npos && row != shown.back()) shown.push_back(row);
        });
    }

    // The first text of each pop-up that came up.
    std::vector<std::string> Errors() const {
        std::vector<std::string> texts;
        for (std::size_t i = 1; i < shown.size(); ++i) texts.push_back(shown[i].substr(0, shown[i].find(':') + 1));
        // A highlight that moved shows the same pop-up again: count it once.
        texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
        return texts;
    }

    std::vector<std::string> shown{""};
};

const std::string New_Data = std::string(80, 'N');

// The errno to DOS code map, each case through a real call.
TEST_F(CriticalFilesTest, DeviceErrorsAskOrdinaryOnesDoNot) {
    struct Case {
        int error;
        FileCall call;
        std::string text;   // empty: no pop-up
        bool reading = false;
    };
    const std::vector<Case> cases = {
        {EROFS, FileCall::Open, "Diskette is write-protected:"},
        {EROFS, FileCall::Rename, "Diskette is write-protected:"},
        {ENXIO, FileCall::Open, "Drive not ready:"},
        {ENODEV, FileCall::Write, "Drive not ready:"},
        {ENOMEDIUM, FileCall::Open, "Drive not ready:"},
        {EIO, FileCall::Write, "Write fault:"},
        {EIO, FileCall::Rename, "Write fault:"},
        {EIO, FileCall::Read, "Read fault:", true},
        {EIO, FileCall::Open, "Read fault:", true},
        {EIO, FileCall::Open, "Write fault:"},
        {ESTALE, FileCall::Open, "General failure:"},
        {ETIMEDOUT, FileCall::Write, "General failure:"},
        {EREMOTEIO, FileCall::Read, "General failure:", true},
        {ENOLINK, FileCall::Write, "General failure:"},
        {ENOSPC, FileCall::Write, ""},
        {EDQUOT, FileCall::Write, ""},
        {EFBIG, FileCall::Write, ""},
        {EACCES, FileCall::Open, ""},
        {EPERM, FileCall::Rename, ""},
        {ENOENT, FileCall::Open, ""},
        {EISDIR, FileCall::Open, ""},
        {ENOTDIR, FileCall::Open, ""},
        {ELOOP, FileCall::Open, ""},
        {ENAMETOOLONG, FileCall::Open, ""},
        {EMFILE, FileCall::Open, ""},
        {ENOMEM, FileCall::Read, "", true},
        {EACCES, FileCall::Open, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strerrorname_np(c.error)) + " on call " + std::to_string(static_cast<int>(c.call)));
        SetUp();
        fail_file_calls(c.call, c.error);
        push_keys({'i', Key_Enter});   // Ignore error, should it ask
        if (c.reading) {
            std::string out;
            EXPECT_NE(Read_Whole_File("STATE.DAT", out, 100, true), File_Result::Ok);
            EXPECT_EQ(out, "");
        } else {
            EXPECT_NE(Write_Whole_File("STATE.DAT", New_Data), File_Result::Ok) << "never reported as written";
            EXPECT_EQ(pc::scripted::read_file("STATE.DAT"), "old contents");
            EXPECT_EQ(pc::scripted::folder_names(), std::vector<std::string>{"STATE.DAT"}) << "no temporary file left";
        }
        EXPECT_EQ(failed_file_calls(c.call), 1);
        if (c.text.empty()) {
            EXPECT_EQ(Errors(), std::vector<std::string>{});
            EXPECT_EQ(pc::scripted::keys_left(), 2u) << "no key was read";
        } else {
            EXPECT_EQ(Errors(), std::vector<std::string>{c.text});
            EXPECT_EQ(pc::scripted::keys_left(), 0u);
        }
    }
}

// Try again makes the same call again, as often as chosen; a state file's
// write starts over from a new temporary file and ends whole.
TEST_F(CriticalFilesTest, TryAgainSucceedsTheSecondTime) {
    for (FileCall call : {FileCall::Open, FileCall::Write, FileCall::Rename}) {
        SCOPED_TRACE(static_cast<int>(call));
        SetUp();
        fail_file_calls(call, EIO, 2);
        push_keys({Key_Enter, Key_Right, Key_Left, Key_Enter});
        EXPECT_EQ(Write_Whole_File("STATE.DAT", New_Data), File_Result::Ok);
        EXPECT_EQ(pc::scripted::read_file("STATE.DAT"), New_Data);
        EXPECT_EQ(pc::scripted::folder_names(), std::vector<std::string>{"STATE.DAT"});
        EXPECT_EQ(failed_file_calls(call), 2);
        EXPECT_EQ(pc::scripted::keys_left(), 0u);
    }
    SetUp();
    fail_file_calls(FileCall::Read, EIO);
    push_keys({Key_Enter});
    std::string out;
    EXPECT_EQ(Read_Whole_File("STATE.DAT", out, 100, true), File_Result::Ok);
    EXPECT_EQ(out, "old contents");
    EXPECT_EQ(Errors(), std::vector<std::string>{"Read fault:"});
}

// Exit to DOS ends the program with status 0, the old file whole and no
// temporary file beside it.
TEST_F(CriticalFilesTest, ExitToDosEndsWithZero) {
    for (FileCall call : {FileCall::Open, FileCall::Write, FileCall::Rename}) {
        SCOPED_TRACE(static_cast<int>(call));
        SetUp();
        fail_file_calls(call, EROFS);
        push_keys({'I', Key_Left, Key_Enter});
        bool returned = false;
        const int status = pc::scripted::run([&] {
            Write_Whole_File("STATE.DAT", New_Data);
            returned = true;
            return 7;
        });
        EXPECT_FALSE(returned);
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(pc::scripted::exhausted()) << "it ended by the choice";
        EXPECT_EQ(pc::scripted::read_file("STATE.DAT"), "old contents");
        EXPECT_EQ(pc::scripted::folder_names(), std::vector<std::string>{"STATE.DAT"});
    }
}

TEST_F(CriticalFilesTest, DeleteAsksUnlessQuiet) {
    fail_file_calls(FileCall::Delete, EROFS);
    push_keys({Key_Right, Key_Right, Key_Enter});
    EXPECT_FALSE(Delete_File("STATE.DAT"));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Diskette is write-protected:"});
    EXPECT_TRUE(File_Exists("STATE.DAT"));

    SetUp();
    fail_file_calls(FileCall::Delete, EIO);
    push_keys({Key_Enter});
    EXPECT_TRUE(Delete_File("STATE.DAT")) << "the second try";
    EXPECT_FALSE(File_Exists("STATE.DAT"));

    SetUp();
    fail_file_calls(FileCall::Delete, EROFS);
    EXPECT_FALSE(Delete_File_Quietly("STATE.DAT"));
    EXPECT_EQ(failed_file_calls(FileCall::Delete), 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_TRUE(Delete_File_Quietly("STATE.DAT"));
}

// Before the handler is installed (and in a program that has none) a
// device error fails its call.
TEST_F(CriticalFilesTest, WithoutAHandlerTheCallFails) {
    pc::set_critical_handler(nullptr);
    fail_file_calls(FileCall::Write, EIO);
    EXPECT_EQ(Write_Whole_File("STATE.DAT", New_Data), File_Result::Io_Error);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    EXPECT_EQ(pc::scripted::folder_names(), std::vector<std::string>{"STATE.DAT"});
}

// The pop-up during a file call gives the screen back exactly.
TEST_F(CriticalFilesTest, ScreenCursorAndLastKeyAsBefore) {
    Show_Message("a message the user was reading");
    Set_Cursor_Shape(0x0007);
    Last_Key = -81;
    const std::string row = text_at(1, 25, 80);
    const std::uint8_t attribute = pc::scripted::attr_at(1, 25);
    fail_file_calls(FileCall::Write, EIO);
    push_keys({'i', Key_Enter});
    Write_Whole_File("STATE.DAT", New_Data);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Write fault:"});
    EXPECT_EQ(text_at(1, 25, 80), row);
    EXPECT_EQ(pc::scripted::attr_at(1, 25), attribute);
    EXPECT_EQ(pc::cursor_shape(), 0x0007);
    EXPECT_EQ(Last_Key, -81);
    EXPECT_EQ(char_at(1, 24), ' ');
}

}  // namespace
