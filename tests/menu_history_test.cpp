// The history file: what a choice writes, and how the next start walks the
// saved path again.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "menu/history.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "menu_fixture.h"

namespace {

using pc::scripted::attr_at;
using pc::scripted::char_at;
using pc::scripted::exhausted;
using pc::scripted::push_key;
using pc::scripted::push_keys;
using pc::scripted::render;

// The 80 bytes of a path, deepest choice first.
std::string History_Bytes(std::vector<int> entries) {
    std::string bytes(80, '\0');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        bytes[2 * i] = static_cast<char>(entries[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((entries[i] >> 8) & 0xFF);
    }
    return bytes;
}

struct Screen_Image {
    std::vector<std::uint8_t> cells;
    bool operator==(const Screen_Image&) const = default;
};

Screen_Image Screen() {
    Screen_Image image;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            image.cells.push_back(char_at(column, row));
            image.cells.push_back(attr_at(column, row));
        }
    return image;
}

class MenuHistoryTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Write_File("menu.mnu", Example_Menu);
    }
    // A new start of the program in the same directory.
    static int Again(std::initializer_list<int> keys) {
        pc::scripted::start({.own_directory = false});
        for (int key : keys) push_key(key);
        return Run({"menu.mnu"});
    }
};

TEST_F(MenuHistoryTest, WalkThroughOfTheExample) {
    // By hand: Printer Utilites, then Select Network Printer.
    EXPECT_EQ(Again({Key_Down, Key_Down, Key_Enter, Key_Down, Key_Enter}), 4);
    EXPECT_EQ(Read_File("ZORBEL.HST"), History_Bytes({2, 3}));

    // The same place reached by hand, for comparison.
    ::rename("ZORBEL.HST", "saved.hst");
    Again({Key_Down, Key_Down, Key_Enter, Key_Down});
    ASSERT_TRUE(exhausted());
    const Screen_Image by_hand = Screen();
    const auto history_by_hand = History;
    ::rename("saved.hst", "ZORBEL.HST");

    // The next start walks there by itself and waits on line 2 of Sub1.
    Again({});
    ASSERT_TRUE(exhausted()) << "nothing is chosen by itself";
    EXPECT_FALSE(Exists("ZORBEL.HST"));
    EXPECT_EQ(History, history_by_hand);
    EXPECT_EQ(History[0], 3);
    EXPECT_EQ(History[1], 0);
    EXPECT_TRUE(Screen() == by_hand) << render();
    EXPECT_EQ(attr_at(31, 14), Colour_Set.Reverse) << "Select Network Printer highlighted";
}

TEST_F(MenuHistoryTest, AfterTheReplayEnterEscAndEscAgain) {
    Write_File("ZORBEL.HST", History_Bytes({2, 3}));
    EXPECT_EQ(Again({Key_Enter}), 4) << "Enter repeats job 4";
    EXPECT_EQ(Read_File("ZORBEL.HST"), History_Bytes({2, 3}));

    // Esc goes back to MAIN on line 3 with an empty history.
    Again({Key_Esc});
    ASSERT_TRUE(exhausted());
    EXPECT_EQ(attr_at(35, 14), Colour_Set.Reverse) << render();
    EXPECT_EQ(History, decltype(History){});

    // Esc in MAIN ends with 0 and no file.
    Write_File("ZORBEL.HST", History_Bytes({2, 3}));
    EXPECT_EQ(Again({Key_Esc, Key_Esc}), 0);
    EXPECT_FALSE(exhausted());
    EXPECT_FALSE(Exists("ZORBEL.HST"));
    EXPECT_EQ(Again({Key_Esc}), 0);
    EXPECT_FALSE(exhausted());
    EXPECT_FALSE(Exists("ZORBEL.HST"));
}

TEST_F(MenuHistoryTest, KeysTypedDuringTheReplayAreReadAfterIt) {
    Write_File("ZORBEL.HST", History_Bytes({1, 3}));
    EXPECT_EQ(Again({Key_Down, Key_Enter}), 4);
}

// Whatever the file holds, the replay ends waiting for the user: it never
// chooses an option line by itself and never runs on.
TEST_F(MenuHistoryTest, OddHistoryFiles) {
    struct Case {
        std::string name;
        std::string bytes;
        int row, column;     // a cell of the highlighted line
    };
    const std::string huge(4096, '\x03');
    std::string negative = History_Bytes({-1, 3});
    const std::vector<Case> cases = {
        {"empty", "", 12, 35},
        {"two bytes", std::string("\x03\x00", 2), 14, 35},
        {"79 bytes", History_Bytes({2, 3}).substr(0, 79), 14, 31},
        {"81 bytes", History_Bytes({2, 3}) + "\x05", 14, 31},
        {"4 KB of threes", huge, 12, 35},
        {"negative line", negative, 13, 31},
        {"huge line", History_Bytes({32767}), 12, 35},
        {"beyond the section", History_Bytes({7, 3}), 13, 31},
        {"path through an option line", History_Bytes({2, 1}), 12, 35},
        {"path deeper than the menu", History_Bytes({1, 1, 2, 3}), 14, 31},
        {"all entries", std::string(80, '\x01'), 12, 35},
        {"all 0xFF", std::string(80, '\xFF'), 12, 35},
    };
    for (const Case& c : cases) {
        Write_File("ZORBEL.HST", c.bytes);
        EXPECT_EQ(Again({}), 0) << c.name;
        EXPECT_TRUE(exhausted()) << c.name << "\n" << render();
        EXPECT_FALSE(Exists("ZORBEL.HST")) << c.name;
        EXPECT_EQ(attr_at(c.column, c.row), Colour_Set.Reverse) << c.name << "\n" << render();
    }
}

TEST_F(MenuHistoryTest, StoppedReplayKeepsTheWalkedPath) {
    // Sub1 line 9 does not exist: Sub1 opens on line 1, and its parent's
    // choice is in the history as if chosen by hand.
    Write_File("ZORBEL.HST", History_Bytes({9, 3}));
    EXPECT_EQ(Again({Key_Down, Key_Enter}), 4);
    EXPECT_EQ(Read_File("ZORBEL.HST"), History_Bytes({2, 3}));
    // MAIN line 1 is an option line now: MAIN waits on it, nothing chosen.
    Write_File("ZORBEL.HST", History_Bytes({2, 1}));
    EXPECT_EQ(Again({Key_Enter}), 1);
    EXPECT_EQ(Read_File("ZORBEL.HST"), History_Bytes({1}));
}

TEST_F(MenuHistoryTest, DamagedFullFileIsNotSavedAgain) {
    // Forty threes: MAIN line 3 opens Sub1, which has no line 3, so the
    // replay stops there with only MAIN's choice walked.
    std::string threes;
    for (int i = 0; i < History_Levels; ++i) threes += std::string("\x03\x00", 2);
    Write_File("ZORBEL.HST", threes);
    EXPECT_EQ(Again({Key_Down, Key_Enter}), 4);
    EXPECT_EQ(Read_File("ZORBEL.HST"), History_Bytes({2, 3}));
    EXPECT_EQ(Again({}), 0);
    ASSERT_TRUE(exhausted());
    EXPECT_EQ(attr_at(31, 14), Colour_Set.Reverse) << "back on Select Network Printer\n" << render();
}

TEST_F(MenuHistoryTest, PathOfAllFortyLevelsReplaysToItsOwnJob) {
    Write_File("menu.mnu", "@$A:Blue\rB:to B\r1:job one\r@$B:Red\rA:to A\r2:job two\r");
    // Forty levels down by hand, A, B, A, ... then job two in the fortieth.
    std::vector<int> keys(39, Key_Enter);
    keys.push_back(Key_Down);
    keys.push_back(Key_Enter);
    pc::scripted::start({.own_directory = false});
    for (int key : keys) push_key(key);
    EXPECT_EQ(Run({"menu.mnu"}), 2);
    EXPECT_EQ(Again({Key_Esc, Key_Down, Key_Enter}), 1) << "Esc to level 39, an A: job one";
    EXPECT_EQ(Again({Key_Enter}), 1) << "the replay reopens where job one was chosen";
}

// Found by the menu program's fuzz target: a 0 inside a damaged path was
// skipped, so the walk went deeper than the history the user then saved.
TEST_F(MenuHistoryTest, EmptyEntryInsideThePathStopsTheReplayThere) {
    Write_File("menu.mnu", "@$A:Blue\rB:to B\r1:job one\r@$B:Red\rA:to A\r2:job two\r");
    // From A: B, A, then the empty entry, then two more levels.
    Write_File("ZORBEL.HST", History_Bytes({2, 1, 0, 1, 1}));
    Again({});
    ASSERT_TRUE(exhausted());
    EXPECT_EQ(History, decltype(History)({1, 1})) << "A, B, A walked; A waits on its line 1";
    Write_File("ZORBEL.HST", History_Bytes({2, 1, 0, 1, 1}));
    EXPECT_EQ(Again({Key_Down, Key_Enter}), 1) << "job one of the third level";
    EXPECT_EQ(Read_File("ZORBEL.HST"), History_Bytes({2, 1, 1}));
    EXPECT_EQ(Again({Key_Enter}), 1) << "and the next start goes back to it";
}

TEST_F(MenuHistoryTest, DeepestSavedLineIsASubmenuLine) {
    Write_File("ZORBEL.HST", History_Bytes({3}));
    Again({});
    ASSERT_TRUE(exhausted());
    EXPECT_EQ(attr_at(35, 14), Colour_Set.Reverse) << render();
    EXPECT_EQ(char_at(29, 10), 0xB1) << "Sub1 is not opened by itself";
}

TEST_F(MenuHistoryTest, HistoryThatIsNotAFile) {
    ASSERT_EQ(::mkdir("ZORBEL.HST", 0755), 0);
    EXPECT_EQ(Again({Key_Enter}), 1) << "the job still runs";
    EXPECT_EQ(pc::scripted::captured_stdout(), "Could not write the history file ZORBEL.HST.\n");
    ::rmdir("ZORBEL.HST");
    ASSERT_EQ(::mkfifo("ZORBEL.HST", 0644), 0);
    EXPECT_EQ(Again({Key_Esc}), 0) << "a FIFO never blocks the start";
}

// Critical-error pop-ups so far: each sounds six high beeps, nothing else
// in the menu does.
int Prompts() {
    int high = 0;
    for (const auto& t : pc::scripted::tones()) high += t.divisor == 1193280 / 2000;
    return high / 6;
}

// The history file on a disk that refuses the write: the pop-up, and each
// answer's ending. No temporary file is left.
TEST_F(MenuHistoryTest, SaveOnADiskThatFails) {
    struct Case {
        std::string name;
        int error, failures;
        std::vector<int> answer;
        int status;
        std::string history, said;
    };
    const std::string path = History_Bytes({2, 3});
    const std::vector<Case> cases = {
        {"Exit to DOS: status 0, no history", EROFS, 1, {'I', Key_Left, Key_Enter}, 0, "", ""},
        {"Ignore error: the job runs, the history is not written", EROFS, 1, {'i', Key_Enter}, 4, "",
         "Could not write the history file ZORBEL.HST.\n"},
        {"Try again, twice", EIO, 2, {Key_Enter, Key_Enter}, 4, path, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::scripted::start({.own_directory = false});
        std::string row_25;
        pc::scripted::on_present([&] {
            // The choice's Enter is next: the disk fails from here on.
            if (pc::scripted::keys_left() == c.answer.size() + 1 && pc::scripted::failed_file_calls(pc::FileCall::Open) == 0)
                pc::scripted::fail_file_calls(pc::FileCall::Open, c.error, c.failures);
            if (row_25.empty() && pc::scripted::text_at(39, 25, 9) == "Try again") row_25 = pc::scripted::text_at(1, 25, 80);
        });
        for (int key : {Key_Down, Key_Down, Key_Enter, Key_Down, Key_Enter}) push_key(key);
        for (int key : c.answer) push_key(key);
        EXPECT_EQ(Run({"menu.mnu"}), c.status);
        EXPECT_FALSE(exhausted());
        EXPECT_EQ(row_25.substr(0, 28), c.error == EROFS ? "Diskette is write-protected:" : "Write fault:                ");
        EXPECT_EQ(Prompts(), c.failures);
        EXPECT_EQ(Exists("ZORBEL.HST") ? Read_File("ZORBEL.HST") : "", c.history);
        EXPECT_EQ(pc::scripted::captured_stdout(), c.said);
        std::vector<std::string> files = {"menu.mnu"};
        if (!c.history.empty()) files.insert(files.begin(), "ZORBEL.HST");
        EXPECT_EQ(pc::scripted::folder_names(), files) << "no temporary file left";
        ::unlink("ZORBEL.HST");
    }
}

// A saved path in a folder that cannot be written: the replay, and Esc in
// the main menu, try to delete it but never bring up the pop-up.
TEST_F(MenuHistoryTest, DeletingTheHistoryNeverAsks) {
    Write_File("ZORBEL.HST", History_Bytes({2, 3}));
    pc::scripted::start({.own_directory = false});
    pc::scripted::fail_file_calls(pc::FileCall::Delete, EROFS, 100);
    for (int key : {Key_Esc, Key_Esc}) push_key(key);
    EXPECT_EQ(Run({"menu.mnu"}), 0);
    EXPECT_FALSE(exhausted());
    EXPECT_EQ(pc::scripted::failed_file_calls(pc::FileCall::Delete), 2) << "after the replay, and at Esc";
    EXPECT_EQ(Prompts(), 0);
    EXPECT_EQ(Read_File("ZORBEL.HST"), History_Bytes({2, 3}));
}

TEST(HistoryTest, PushPopAndSave) {
    pc::scripted::start();
    Reset_History();
    for (std::int16_t i = 1; i <= 41; ++i) History_Push(i);
    EXPECT_EQ(History[0], 41);
    EXPECT_EQ(History[39], 2) << "the oldest entry is lost";
    std::int16_t line = 0;
    History_Pop(line);
    EXPECT_EQ(line, 41);
    EXPECT_EQ(History[38], 2);
    EXPECT_EQ(History[39], 0) << "the freed entry is empty";
    Reset_History();
    History_Push(-3);
    History_Push(0x1234);
    ASSERT_TRUE(History_Save());
    const std::string expected = History_Bytes({0x1234, -3});
    EXPECT_EQ(pc::scripted::read_file("ZORBEL.HST"), expected);
}

}  // namespace
