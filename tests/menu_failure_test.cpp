// The endings after a failure: the status the caller chose with
// ZORBEL_ERROR_STATUS (0 without it), and the one line each writes on
// standard error for the caller's log.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "menu/failure.h"
#include "screen/keyboard.h"
#include "menu_fixture.h"

namespace {

using pc::scripted::captured_stderr;
using pc::scripted::push_key;

// ZORBEL_ERROR_STATUS for one scope.
class Error_Status {
public:
    explicit Error_Status(const char* value) {
        if (value) ::setenv("ZORBEL_ERROR_STATUS", value, 1);
        else ::unsetenv("ZORBEL_ERROR_STATUS");
    }
    ~Error_Status() { ::unsetenv("ZORBEL_ERROR_STATUS"); }
    Error_Status(const Error_Status&) = delete;
    Error_Status& operator=(const Error_Status&) = delete;
};

TEST(MenuFailureSetting, OnlyANumberFrom1To255IsTaken) {
    struct Case {
        const char* value;
        int status;
        bool ignored;
    };
    const Case cases[] = {
        {nullptr, 0, false}, {"", 0, false},     {"1", 1, false},    {"200", 200, false}, {"255", 255, false},
        {"007", 7, false},   {"0", 0, true},     {"256", 0, true},   {"-1", 0, true},     {"+5", 0, true},
        {" 5", 0, true},     {"5 ", 0, true},    {"abc", 0, true},   {"2x", 0, true},
        {"99999999999999999999", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? std::string("'") + c.value + "'" : "unset");
        Error_Status setting(c.value);
        const Error_Status_Setting got = Error_Status_From_Environment();
        EXPECT_EQ(got.Status, c.status);
        EXPECT_EQ(got.Ignored, c.ignored);
    }
}

using MenuFailureTest = MenuTest;

// Every ending after a failure, with and without the setting; Esc in the
// main menu and a chosen job are not failures and keep their status.
TEST_F(MenuFailureTest, EachFailureEndsWithTheChosenStatusAndOneLine) {
    struct Case {
        std::string name;
        std::vector<std::string> arguments;
        std::string menu;            // menu.mnu, when not empty
        std::vector<int> keys;
        int open_error;              // the menu file's open fails with it; 0: it does not
        int status_unset, status_200;
        std::string line;            // on standard error; empty: none
    };
    const std::string example(Example_Menu);
    const std::vector<Case> cases = {
        {"no argument", {}, "", {}, 0, 0, 200, "zorbel: usage: zorbel MENU-FILE (one menu file, 0 arguments given)\n"},
        {"two arguments", {"a", "b"}, "", {}, 0, 0, 200,
         "zorbel: usage: zorbel MENU-FILE (one menu file, 2 arguments given)\n"},
        {"no such file", {"nosuch.mnu"}, "", {}, 0, 0, 200,
         "zorbel: nosuch.mnu: cannot open the menu file: No such file or directory\n"},
        {"permission denied", {"menu.mnu"}, example, {}, EACCES, 0, 200,
         "zorbel: menu.mnu: cannot open the menu file: Permission denied\n"},
        {"a folder", {"."}, "", {}, 0, 0, 200, "zorbel: .: cannot open the menu file: Is a directory\n"},
        {"larger than 4 MB", {"menu.mnu"}, example + std::string(4 * 1024 * 1024, ' '), {}, 0, 0, 200,
         "zorbel: menu.mnu: larger than 4 MB\n"},
        {"a header without a colour word", {"menu.mnu"}, "@$MAIN\r\n1:One\r\n", {}, 0, 0, 200,
         "zorbel: menu.mnu:1: no colour word (Black, Blue, Brown, Red, Green, Cyan, Magenta, White) in the section "
         "header @$MAIN\n"},
        {"a submenu not found", {"menu.mnu"}, "@$MAIN:Blue\r\nNoSuch:Go nowhere\r\n", {Key_Enter}, 0, 0, 200,
         "zorbel: menu.mnu:2: no section named NoSuch for a submenu line\n"},
        {"an empty file", {"menu.mnu"}, "", {}, 0, 0, 200, "zorbel: menu.mnu: the menu file is empty\n"},
        {"no section header", {"menu.mnu"}, "1:One\r\n2:Two\r\n", {}, 0, 0, 200,
         "zorbel: menu.mnu: no section header (@$NAME:Colour) in the menu file\n"},
        {"Esc in the main menu", {"menu.mnu"}, example, {Key_Esc}, 0, 0, 0, ""},
        {"a job", {"menu.mnu"}, example, {Key_Enter}, 0, 1, 1, ""},
    };
    for (const Case& c : cases) {
        for (const char* setting : {static_cast<const char*>(nullptr), "200"}) {
            SCOPED_TRACE(c.name + (setting ? ", ZORBEL_ERROR_STATUS=200" : ", unset"));
            SetUp();
            Error_Status chosen(setting);
            if (c.name == "an empty file" || !c.menu.empty()) Write_File("menu.mnu", c.menu);
            for (int key : c.keys) push_key(key);
            // Every open fails: the colour files' too, which come first.
            if (c.open_error) pc::scripted::fail_file_calls(pc::FileCall::Open, c.open_error, 100);
            EXPECT_EQ(Run(c.arguments), setting ? c.status_200 : c.status_unset);
            EXPECT_EQ(captured_stderr(), c.line);
        }
    }
}

// A job whose history file could not be written is no failure of the
// menu: its number stays the status.
TEST_F(MenuFailureTest, AJobWhoseHistoryWasNotWrittenKeepsItsNumber) {
    Error_Status chosen("200");
    Write_File("menu.mnu", Example_Menu);
    pc::scripted::on_present([] {
        if (pc::scripted::keys_left() == 1 && pc::scripted::failed_file_calls(pc::FileCall::Open) == 0)
            pc::scripted::fail_file_calls(pc::FileCall::Open, ENOSPC, 100);
    });
    for (int key : {Key_Down, Key_Up, Key_Enter}) push_key(key);
    EXPECT_EQ(Run({"menu.mnu"}), 1);
    EXPECT_EQ(pc::scripted::captured_stdout(), "Could not write the history file ZORBEL.HST.\n");
    EXPECT_EQ(captured_stderr(), "");
}

}  // namespace
