// Runs of the menu program: command line, menu file errors, the backdrop,
// navigation and exit codes.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "menu/history.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "menu_fixture.h"

namespace {

using pc::scripted::attr_at;
using pc::scripted::captured_stdout;
using pc::scripted::char_at;
using pc::scripted::exhausted;
using pc::scripted::push_key;
using pc::scripted::push_keys;
using pc::scripted::render;
using pc::scripted::row_bytes;
using pc::scripted::text_at;

// Runs the menu program from start to exit on scripted keys and checks its status, its redirected
// output and the cells of the screen. A test starts the scripted machine and pushes keys, in that
// order since a start begins afresh, then calls Run or Run_Menu. Where the keys run out while the
// program still waits, the run stops and exhausted() is true, so a test can look at the screen in
// mid-run. A start with own_directory false keeps the earlier files, so menu.mnu can be run again.
const std::string Usage_Text =
    "Zorbel Version 1.0  Copyright (c) 2026 Quarlan\n"
    "            All Rights Reserved.\n"
    "Usage: Zorbel <MenuFile>\nWhere the menu file resembles:\n"
    "@$MAIN\nErrorLevel:Option Name\n@$SUBNAME:Option Name\n\n"
    "<Press any key>\n"
    "Example:\n@$MAIN:Blue\n1:WordPerfect\n2:Lotus 1-2-3\n"
    "Sub1:Printer Utilites\nSub2:Disk Utilities\n\n@$Sub1:Red\n"
    "3:Set Font\n4:Select Network Printer\n\n@$Sub2:Black\n"
    "5:Format\n6:Copy\n\n"
    "When the user escapes, the program will return 0.  Otherwise,\n"
    "When the user selects an option, errorlevel will be set to that\n"
    "specifed to the left of the option.\n"
    "Valid Background colors are : Black, Blue, Brown, Red, Green,\n"
    "Cyan, Magenta and White.\n  Quarlan's HUEPATCH utility may be used to change the\n"
    "settings in the accompanying ZORBEL.VID setup file.\n";

using MenuRunTest = MenuTest;

// Without a key the run stops at the wait in the middle of the text; with one key it gets to the
// end. No arguments and two arguments both count as wrong use.
TEST_F(MenuRunTest, UsageTextWaitsForAKeyHalfway) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
        pc::scripted::start({.stdout_is_screen = true});
        EXPECT_EQ(Run(arguments), 0);
        EXPECT_TRUE(exhausted()) << "it waits for a key";
        EXPECT_EQ(captured_stdout(), "");
        pc::scripted::start({.stdout_is_screen = true});
        push_key(' ');
        EXPECT_EQ(Run(arguments), 0);
        EXPECT_FALSE(exhausted());
    }
}

// Standard output redirected: the text was never on the screen, so nobody
// would know to press a key. It goes whole to the file without a wait.
TEST_F(MenuRunTest, RedirectedUsageTextDoesNotWait) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
        pc::scripted::start();
        EXPECT_EQ(Run(arguments), 0);
        EXPECT_FALSE(exhausted()) << "it waited for a key";
        EXPECT_EQ(captured_stdout(), Usage_Text);
    }
}

TEST_F(MenuRunTest, FilesThatAreNotMenus) {
    ::mkdir("folder", 0755);
    const std::string no_read = "secret.mnu";
    Write_File(no_read, "@$MAIN:Blue\r1:x\r");
    ::chmod(no_read.c_str(), 0);
    // Root can open a file whatever its mode bits say, so secret.mnu is expected to fail only for
    // another user.
    const bool root = ::geteuid() == 0;
    struct Case {
        std::string name;
        std::string message;
    };
    // The ESC byte in the third name comes out as a question mark, so the name cannot send that
    // control sequence to a terminal.
    std::vector<Case> cases = {
        {"missing.mnu", "Unable to open menu file missing.mnu.\n"},
        {"folder", "Unable to open menu file folder.\n"},
        {"bad\x1b[2Jname", "Unable to open menu file bad?[2Jname.\n"},
    };
    if (!root) cases.push_back({no_read, "Unable to open menu file secret.mnu.\n"});
    for (const Case& c : cases) {
        pc::scripted::start({.own_directory = false});
        EXPECT_EQ(Run({c.name}), 0);
        EXPECT_FALSE(exhausted()) << "a redirected message waits for no key";
        EXPECT_EQ(captured_stdout(), c.message + Usage_Text) << c.name;
    }
}

TEST_F(MenuRunTest, HugeFileIsRefusedWithoutReadingIt) {
    {
        std::ofstream("huge.mnu");
    }
    // This sets the length to 1 GiB without writing any data, so the test can pass the 4 MB limit
    // cheaply.
    ASSERT_EQ(::truncate("huge.mnu", 1LL << 30), 0);
    EXPECT_EQ(Run({"huge.mnu"}), 0);
    EXPECT_FALSE(exhausted());
    EXPECT_EQ(captured_stdout(), "Menu file huge.mnu is larger than 4 MB.\n");
}

TEST_F(MenuRunTest, HeaderWithoutColourWord) {
    struct Case {
        std::string_view menu;
        std::string message;
    };
    // In order: a header with no colon; a lower-case blue, which does not match Blue, behind
    // blanks that the message drops; and a second section with no colour, which ends the run
    // although MAIN is good.
    const Case cases[] = {
        {"@$MAIN\r\nErrorLevel:Option Name\r\n", "No such color in @$MAIN."},
        {"  @$MAIN:blue\r\n1:x\r\n", "No such color in @$MAIN:blue."},
        {"@$MAIN:Blue\r1:x\r@$S\x1b[31m:\r", "No such color in @$S?[31m:."},
    };
    for (const Case& c : cases) {
        pc::scripted::start();
        EXPECT_EQ(Run_Menu(c.menu), 0);
        EXPECT_FALSE(exhausted()) << "a redirected message waits for no key";
        EXPECT_EQ(captured_stdout(), c.message);
    }
}

// Binary files, with and without a usable header in front, and a line of
// 10,000 colons: whatever they hold, the run ends cleanly.
TEST_F(MenuRunTest, BinaryMenuFiles) {
    std::string noise;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 64 * 1024; ++i) {
        // A linear congruential generator whose state wraps at 32 bits and gives its top byte. The
        // fixed seed makes the same 65,536 bytes in every run, so a failure can be repeated.
        seed = seed * 1103515245u + 12345u;
        noise += static_cast<char>(seed >> 24);
    }
    for (const std::string& menu : {noise, "@$MAIN:Blue\r" + noise, "@$MAIN:Blue\r" + std::string(10000, ':') + "\r"}) {
        pc::scripted::start();
        // No Enter among the keys: nothing can be chosen, the status is 0.
        push_keys({Key_End, Key_Down, 'a', Key_PgUp, ' ', Key_Esc, Key_Esc});
        EXPECT_EQ(Run_Menu(menu), 0) << render();
    }
}

TEST_F(MenuRunTest, MenusWithoutSectionsEndAtOnce) {
    for (std::string_view menu : {std::string_view(""), std::string_view("1:x\r2:y\r"),
                                  std::string_view("\x1a"), std::string_view("just text")}) {
        pc::scripted::start();
        EXPECT_EQ(Run_Menu(menu), 0);
        EXPECT_FALSE(exhausted()) << menu;
        EXPECT_EQ(captured_stdout(), "");
    }
}

TEST_F(MenuRunTest, BackdropAndMainMenu) {
    EXPECT_EQ(Run_Menu(Example_Menu), 0);
    ASSERT_TRUE(exhausted());
    EXPECT_EQ(text_at(25, 1, 32), "Quarlan System Menu Utility V1.0") << render();
    EXPECT_EQ(attr_at(1, 1), Colour_Set.Reverse);
    EXPECT_EQ(attr_at(1, 2), Colour_Set.VidHigh);
    EXPECT_EQ(char_at(1, 3), 0xB1);
    EXPECT_EQ(attr_at(80, 23), Colour_Set.Normal);
    // Bars and labels add up to the 80 columns: 15+4+2+6+2+14+2+10+2+9+14. The UP label therefore
    // fills columns 16 to 19, and the attribute changes at 16 and back at 20.
    const std::string hint = std::string(15, '\xCD') + "<UP>" + std::string(2, '\xCD') + "<DOWN>" +
                             std::string(2, '\xCD') + "<Enter> Select" + std::string(2, '\xCD') +
                             "<Esc> Exit" + std::string(2, '\xCD') + "<F2> Calc" +
                             std::string(14, '\xCD');
    EXPECT_EQ(row_bytes(24), hint);
    EXPECT_EQ(attr_at(15, 24), Colour_Set.Normal);
    EXPECT_EQ(attr_at(16, 24), Colour_Set.VidHigh);
    EXPECT_EQ(attr_at(20, 24), Colour_Set.Normal);
    EXPECT_EQ(row_bytes(25).substr(10, 60), std::string(60, ' '));
    // MAIN: W 18, H 6 at column 32, row 9, line 1 highlighted.
    EXPECT_EQ(char_at(32, 9), 0xDA);
    EXPECT_EQ(char_at(32, 11), 0xC3);
    // The right edge is 32+18-1 = 49. H counts the title, the rule and the four options but not
    // the border, so the box takes eight rows, 9 to 16.
    EXPECT_EQ(char_at(49, 16), 0xD9);
    EXPECT_EQ(text_at(35, 12, 11), "WordPerfect");
    EXPECT_EQ(attr_at(35, 12), Colour_Set.Reverse);
    // The mask clears bits 4 to 6, the background of a text attribute, and keeps the foreground;
    // the section's colour then fills the gap.
    EXPECT_EQ(attr_at(35, 13), (Colour_Set.Normal & 0x8F) | Colour_Set.Blue);
}

TEST_F(MenuRunTest, ExitCodesOfOptionLines) {
    const std::string_view menu =
        "@$MAIN:Blue\r-3:Minus three\r256:Two five six\r65536:Wraps to a submenu\r"
        "+7:Seven\r@$65536:Red\r9:Deep\r";
    struct Case {
        std::vector<int> keys;
        int status;
    };
    // The status is the low byte of the number: -3 gives 253 and 256 gives 0. 65536 is 0 in 16
    // bits and acts as a submenu name: End, Up reaches that line, Enter opens @$65536 and the
    // second Enter takes its 9.
    const std::vector<Case> cases = {
        {{Key_Enter}, 253},
        {{Key_Down, Key_Enter}, 0},
        {{Key_End, Key_Up, Key_Enter, Key_Enter}, 9},
        {{Key_End, Key_Enter}, 7},
    };
    for (const Case& c : cases) {
        pc::scripted::start();
        for (int key : c.keys) push_key(key);
        EXPECT_EQ(Run_Menu(menu), c.status) << c.keys.size();
        EXPECT_FALSE(exhausted()) << render();
        EXPECT_TRUE(Exists("ZORBEL.HST")) << "every option line leaves a history";
        // The screen is cleared before the program ends.
        EXPECT_EQ(row_bytes(12), std::string(80, ' '));
    }
}

TEST_F(MenuRunTest, SubmenuCascadesOverItsParent) {
    push_keys({Key_Down, Key_Down, Key_Enter});
    Run_Menu(Example_Menu);
    ASSERT_TRUE(exhausted());
    // MAIN moved 10 columns left and 2 rows up.
    EXPECT_EQ(char_at(22, 7), 0xDA) << render();
    // Printer Utilites has 16 letters and fills the inside of MAIN from column 33, or 23 after the
    // move. Sub1 begins at column 29, which leaves the six cells 23 to 28 in sight.
    EXPECT_EQ(text_at(23, 12, 6), "Printe") << "the rest lies under Sub1";
    EXPECT_EQ(attr_at(23, 12), Colour_Set.Reverse);
    // Sub1: W 24, H 4 at column 29, row 10, in Red.
    EXPECT_EQ(char_at(29, 10), 0xDA);
    EXPECT_EQ(char_at(52, 10), 0xBF);
    EXPECT_EQ(text_at(30, 11, 22), "         Sub1         ");
    EXPECT_EQ(attr_at(31, 13), Colour_Set.Reverse);
    EXPECT_EQ(attr_at(30, 14), (Colour_Set.Normal & 0x8F) | Colour_Set.Red);
    // Rows 1 and 24 stay.
    EXPECT_EQ(text_at(25, 1, 7), "Quarlan");
    EXPECT_EQ(char_at(16, 24), '<');
}

TEST_F(MenuRunTest, EscInSubmenuRestoresTheParent) {
    // This run stops on the third line of MAIN and gives the picture to compare with; the next run
    // makes the same moves before it opens Sub1.
    push_keys({Key_Down, Key_Down});
    Run_Menu(Example_Menu);
    std::vector<std::string> before;
    for (int row = 1; row <= 25; ++row) before.push_back(row_bytes(row));
    pc::scripted::start({.own_directory = false});
    push_keys({Key_Down, Key_Down, Key_Enter, Key_Down, Key_Esc});
    Run({"menu.mnu"});
    ASSERT_TRUE(exhausted());
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_bytes(row), before[row - 1]) << render();
    EXPECT_EQ(attr_at(35, 14), Colour_Set.Reverse) << "Printer Utilites still highlighted";
    EXPECT_EQ(History[0], 0);
}

TEST_F(MenuRunTest, F2AndOtherKeysComeBackToTheSameLine) {
    // The first four keys lead to Select Network Printer in Sub1, and F2 opens the calculator,
    // which Esc closes. Had that Esc reached the menu, it would have led back to MAIN, where Enter
    // just opens Sub1 again instead of giving 4.
    push_keys({Key_Down, Key_Down, Key_Enter, Key_Down, Key_F2, '7', Key_F1, Key_Esc, ' ', Key_F1, Key_Tab,
               Key_Enter});
    EXPECT_EQ(Run_Menu(Example_Menu), 4);
}

TEST_F(MenuRunTest, MissingSubmenuEndsWithAMessage) {
    // Section names must match exactly: the first name has no section, the second differs in case,
    // the third has a blank before the colon.
    for (std::string_view menu : {"@$MAIN:Blue\rSub3:Nowhere\r", "@$MAIN:Blue\rsub1:Case\r@$Sub1:Red\r1:x\r",
                                  "@$MAIN:Blue\rSub1 :Trailing\r@$Sub1:Red\r1:x\r"}) {
        pc::scripted::start();
        push_key(Key_Enter);
        EXPECT_EQ(Run_Menu(menu), 0);
        EXPECT_FALSE(exhausted()) << "a redirected message waits for no key";
        // The MAIN header and its CR take 12 characters, so the name runs from offset 12 to the
        // next colon. The third name keeps its trailing blank in the message.
        const std::string name(menu.substr(12, menu.find(':', 12) - 12));
        EXPECT_EQ(captured_stdout(), "Error - unable to find submenu " + name + ".\n");
        // On the screen it waits for a key, then ends.
        pc::scripted::start({.stdout_is_screen = true});
        push_key(Key_Enter);
        EXPECT_EQ(Run_Menu(menu), 0);
        EXPECT_TRUE(exhausted()) << "the message on the screen waits for a key";
        pc::scripted::start({.stdout_is_screen = true});
        push_keys({Key_Enter, ' '});
        EXPECT_EQ(Run_Menu(menu), 0);
        EXPECT_FALSE(exhausted());
    }
}

TEST_F(MenuRunTest, EmptySectionAndLinesBeyondIt) {
    // The first Enter opens the empty section, where Enter, Down and Enter find no line to act on.
    // After Esc, Down and Enter take the second line of MAIN.
    push_keys({Key_Enter, Key_Enter, Key_Down, Key_Enter, Key_Esc, Key_Down, Key_Enter});
    EXPECT_EQ(Run_Menu("@$MAIN:Blue\rEmpty:Nothing here\r2:Two\r@$Empty:Cyan\r"), 2);
}

TEST_F(MenuRunTest, SelfNamingSectionStopsAtTheDepthLimit) {
    for (int i = 0; i < 45; ++i) push_key(Key_Enter);
    Run_Menu("@$MAIN:Blue\rMAIN:Again\r7:Leave\r");
    ASSERT_TRUE(exhausted());
    EXPECT_NE(pc::scripted::row_text(25).find("nested too deeply"), std::string::npos) << render();
    // Forty levels are open: 39 Esc presses lead back to the main menu,
    // where the next key clears the message and Down Enter ends the run.
    pc::scripted::start({.own_directory = false});
    // MAIN is level 1, so 39 of these open levels 2 to 40 and the last two open nothing; 39
    // presses of Esc are then exactly enough.
    for (int i = 0; i < 41; ++i) push_key(Key_Enter);
    for (int i = 0; i < 39; ++i) push_key(Key_Esc);
    push_keys({Key_Down, Key_Enter});
    EXPECT_EQ(Run({"menu.mnu"}), 7);
    EXPECT_EQ(History[1], 0) << "only the main menu's choice is in the history";
    EXPECT_EQ(History[0], 2);
}

TEST_F(MenuRunTest, LongSectionScrollsToEveryLine) {
    std::string menu = "@$MAIN:Blue\r";
    for (int i = 1; i <= 30; ++i) menu += std::to_string(i) + ":Line " + std::to_string(i) + "\r";
    push_keys({Key_End, Key_Up, Key_Enter});
    EXPECT_EQ(Run_Menu(menu), 29);
    pc::scripted::start({.own_directory = false});
    ::unlink("ZORBEL.HST");
    for (int i = 0; i < 25; ++i) push_key(Key_Down);
    Run({"menu.mnu"});
    EXPECT_EQ(text_at(37, 22, 7), "Line 26") << render();
}

TEST_F(MenuRunTest, TildeInATextIsNotASeparator) {
    // The first option stays one line in spite of its tildes, so a single Down reaches Two.
    push_keys({Key_Down, Key_Enter});
    EXPECT_EQ(Run_Menu("@$MAIN:Blue\r1:Copy ~/docs~x\r2:Two\r"), 2);
}

}  // namespace
