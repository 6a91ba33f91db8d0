// zorbel's start-up messages where users meet them: on a pseudo-terminal
// that is its controlling terminal and its standard output, redirected to a
// file, and without a controlling terminal.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/terminal/zorbel_fixture.h"

namespace {

const std::vector<std::string> Usage_Tail = {
    "When the user escapes, the program will return 0.  Otherwise,",
    "When the user selects an option, errorlevel will be set to that",
    "specifed to the left of the option.",
    "Valid Background colors are : Black, Blue, Brown, Red, Green,",
    "Cyan, Magenta and White.",
    "  Quarlan's HUEPATCH utility may be used to change the",
    "settings in the accompanying ZORBEL.VID setup file.",
};

// The usage text's last lines, one a row in order at the left, with the
// cursor on the row below, where the shell's prompt goes.
void Expect_Usage_Tail(const ZorbelTerminal& t) {
    int row = 1;
    while (row <= 25 && !t.row(row).starts_with(Usage_Tail[0])) ++row;
    ASSERT_LE(row, 25) << t.screen();
    for (std::size_t i = 0; i < Usage_Tail.size(); ++i) {
        const std::string line = t.row(row + static_cast<int>(i));
        EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), Usage_Tail[i]) << t.screen();
    }
    int column = -1, cursor_row = -1;
    t.vt.cursor(column, cursor_row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(cursor_row + 1, row + static_cast<int>(Usage_Tail.size())) << t.screen();
}

// No idle clock left behind in the text: it only ever shows on line 25.
void Expect_No_Clock_In_The_Text(const ZorbelTerminal& t) {
    const std::regex clock("[0-9]{1,2}:[0-9]{2} [ap]m|[0-9]{2}/[0-9]{2}/[0-9]{2}");
    for (int row = 1; row <= 24; ++row)
        EXPECT_FALSE(std::regex_search(t.row(row), clock)) << "row " << row << "\n" << t.screen();
}

TEST(ZorbelMessages, UsageTextIsReadableOnTheScreen) {
    WorkFolder folder;
    ZorbelTerminal t(folder, {});
    ASSERT_TRUE(t.wait_text("<Press any key>")) << t.screen();
    // Once the clock shows, the screen has been drawn: the text is part of it.
    const std::regex time("[0-9]:[0-9]{2} [ap]m *$");
    ASSERT_TRUE(t.wait_for([&] { return std::regex_search(t.row(25), time); })) << t.screen();
    EXPECT_TRUE(t.row(1).starts_with("Zorbel Version 1.0")) << t.screen();
    EXPECT_TRUE(t.row(9).starts_with("<Press any key>")) << t.screen();
    EXPECT_TRUE(t.row(3).starts_with("Usage: Zorbel <MenuFile>")) << t.screen();
    t.send(" ");
    ASSERT_TRUE(t.wait_exit()) << t.screen();
    EXPECT_EQ(t.status(), 0);
    Expect_Usage_Tail(t);
    Expect_No_Clock_In_The_Text(t);
    EXPECT_TRUE(t.vt.cursor_visible());
    expect_modes_restored(t.process);
}

TEST(ZorbelMessages, EveryStartUpMessageShowsWholeWhereTheProgramDraws) {
    struct Case {
        std::string name;
        std::string menu;           // written as menu.mnu when not empty
        std::string argument;
        std::string keys_first;     // sent once the screen shows the message
        std::string message;
        bool usage_follows;
    };
    const Case cases[] = {
        {"no menu file", "", "nosuch.mnu", "", "Unable to open menu file nosuch.mnu.", true},
        {"a folder", "", ".", "", "Unable to open menu file ..", true},
        {"colour in lower case", "@$MAIN:blue\r\n1:One\r\n", "menu.mnu", "",
         "No such color in @$MAIN:blue.", false},
        {"missing submenu", "@$MAIN:Blue\r\nNoSuch:Go nowhere\r\n", "menu.mnu", "\r",
         "Error - unable to find submenu NoSuch.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        if (!c.menu.empty()) folder.write("menu.mnu", c.menu);
        ZorbelTerminal t(folder, {.arguments = {c.argument}});
        if (!c.keys_first.empty()) {
            ASSERT_TRUE(t.wait_text("Go nowhere")) << t.screen();
            t.send(c.keys_first);
        }
        ASSERT_TRUE(t.wait_text(c.message)) << t.screen();
        t.send(" ");
        if (c.usage_follows) {
            ASSERT_TRUE(t.wait_text("<Press any key>")) << t.screen();
            // The message stays above the usage text.
            EXPECT_TRUE(t.row(1).starts_with(c.message)) << t.screen();
            t.send(" ");
        }
        ASSERT_TRUE(t.wait_exit()) << t.screen();
        EXPECT_EQ(t.status(), 0);
        if (c.usage_follows) Expect_Usage_Tail(t);
        else EXPECT_NE(t.screen().find(c.message), std::string::npos) << t.screen();
        Expect_No_Clock_In_The_Text(t);
        expect_modes_restored(t.process);
    }
}

// The submenu message is written at the cursor over the drawn screen: each
// row it stands on reads the message and nothing else, the rest of the row
// blank in the colour the message ends in.
TEST(ZorbelMessages, AMessageOverTheScreenLeavesNothingBesideIt) {
    struct Case {
        std::string name, submenu;
    };
    const Case cases[] = {
        {"over the title", "Servces"},
        {"longer than a row", std::string(60, 'S')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        folder.write("menu.mnu", "@$MAIN:Blue\r\n" + c.submenu + ":Go nowhere\r\n");
        ZorbelTerminal t(folder, {.arguments = {"menu.mnu"}});
        ASSERT_TRUE(t.wait_text("Go nowhere")) << t.screen();
        t.send("\r");
        const std::string message = "Error - unable to find submenu " + c.submenu + ".";
        ASSERT_TRUE(t.wait_text(message.substr(0, 40))) << t.screen();
        t.read_until_quiet(200);
        int column = -1, row = -1;
        std::u32string wanted(message.begin(), message.begin() + 10);
        ASSERT_TRUE(t.vt.find(wanted, column, row)) << t.screen();
        ASSERT_EQ(column, 0) << t.screen();
        for (std::size_t from = 0; from < message.size(); from += 80, ++row) {
            SCOPED_TRACE("row " + std::to_string(row + 1));
            const std::string part = message.substr(from, 80);
            EXPECT_EQ(t.vt.row_text(row), part + std::string(80 - part.size(), ' ')) << t.screen();
            const VtCell end = t.vt.cell(static_cast<int>(part.size()) - 1, row);
            for (int x = static_cast<int>(part.size()); x < 80; ++x) {
                const VtCell cell = t.vt.cell(x, row);
                EXPECT_EQ(cell.fg, end.fg) << "column " << x + 1;
                EXPECT_EQ(cell.bg, end.bg) << "column " << x + 1;
                EXPECT_EQ(cell.reverse, end.reverse) << "column " << x + 1;
            }
        }
        t.send(" ");
        ASSERT_TRUE(t.wait_exit()) << t.screen();
        EXPECT_EQ(t.status(), 0);
    }
}

// One colour file for every user: the system's folder serves a user who
// has none, with no notice, in the same colours as the file in the current
// folder; with none anywhere, the notice.
TEST(ZorbelMessages, TheSystemColourFileServesAUserWithoutOne) {
    struct Case {
        std::string name, place;   // where the example's ZORBEL.VID stands; empty: nowhere
    };
    const Case cases[] = {
        {"the current folder", "."},
        {"the user's folder", "config-home/zorbel"},
        {"the system's folder", "config-dirs/zorbel"},
        {"nowhere", ""},
    };
    std::vector<VtCell> colours_here;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        // Not the built-in colours: a backdrop and a title of their own.
        std::string vid = folder.read("ZORBEL.VID");
        vid[0] = 0x1E;
        vid[2] = 0x4F;
        std::filesystem::remove(folder.path() / "ZORBEL.VID");
        if (!c.place.empty()) {
            std::filesystem::create_directories(folder.path() / c.place);
            folder.write(c.place + "/ZORBEL.VID", vid);
        }
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}});
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        t.read_until_quiet(200);
        if (c.place.empty()) {
            EXPECT_NE(t.process.output.find("Could not find Zorbel.VID"), std::string::npos);
        } else {
            EXPECT_EQ(t.process.output.find("Could not find"), std::string::npos);
        }
        std::vector<VtCell> colours;
        for (int row : {1, 2, 12, 24})
            for (int column : {1, 40}) colours.push_back(t.cell(column, row));
        if (colours_here.empty()) {
            colours_here = colours;
        } else {
            bool same = true;
            for (std::size_t i = 0; i < colours.size(); ++i)
                same = same && colours[i].fg == colours_here[i].fg && colours[i].bg == colours_here[i].bg;
            EXPECT_EQ(same, !c.place.empty()) << t.screen();
        }
        t.send("\x1b");
        ASSERT_TRUE(t.wait_exit()) << t.screen();
        EXPECT_EQ(t.status(), 0);
    }
}

// A failure's line on standard error, where it reaches someone other than
// the screen and standard output, with the status the caller chose.
TEST(ZorbelMessages, AFailureWritesOneLineWhereStandardErrorIsAPlaceOfItsOwn) {
    struct Case {
        std::string name, redirect;   // for the shell that starts zorbel
        std::string around;           // of the group that starts it
        bool on_screen;               // the messages are on the screen (keys needed)
        std::string err_file;         // where the line should be; empty: nowhere
        std::string out_file;         // standard output's file, with the messages
    };
    const std::string line = "zorbel: nosuch.mnu: cannot open the menu file: No such file or directory\n";
    const Case cases[] = {
        {"standard error to a file", "2>err.txt", "", true, "err.txt", ""},
        {"standard error on the terminal", "", "", true, "", ""},
        {"both to one file", ">out.txt 2>&1", "", false, "", "out.txt"},
        {"each to a file of its own", ">out.txt 2>err.txt", "", false, "err.txt", "out.txt"},
        {"standard error to a pipe", ">out.txt 2>&3", "3>&1 | cat >err.txt", false, "err.txt", "out.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"nosuch.mnu"},
                                  .wrapper = {"/bin/sh", "-c", "{ \"$0\" \"$@\" " + c.redirect +
                                                                   "; echo status=$? >status.txt; } " + c.around},
                                  .env = {"ZORBEL_ERROR_STATUS=200"}});
        if (c.on_screen) {
            ASSERT_TRUE(t.wait_text("Unable to open menu file nosuch.mnu.")) << t.screen();
            t.send(" ");
            ASSERT_TRUE(t.wait_text("<Press any key>")) << t.screen();
            t.send(" ");
        }
        ASSERT_TRUE(t.wait_exit()) << t.screen();
        EXPECT_EQ(folder.read("status.txt"), "status=200\n");
        if (!c.err_file.empty()) {
            EXPECT_EQ(folder.read(c.err_file), line);
        }
        EXPECT_EQ(t.process.output.find("zorbel: "), std::string::npos) << "not on the terminal";
        if (!c.out_file.empty()) {
            const std::string out = folder.read(c.out_file);
            EXPECT_TRUE(out.starts_with("Unable to open menu file nosuch.mnu.\n")) << out;
            EXPECT_EQ(out.find("zorbel: "), std::string::npos) << "the messages once, not the line too\n" << out;
        }
    }
}

// A terminal zorbel cannot use ends with the chosen status too; a setting
// that is no status is said on standard error and ignored.
TEST(ZorbelMessages, AnUnusableTerminalEndsWithTheChosenStatus) {
    struct Case {
        std::string name, term, setting;
        bool controlling_terminal;
        std::string redirect;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {"no terminfo for TERM", "nosuch-terminal", "200", true, "", 200,
         "zorbel: cannot use the terminal: no terminfo description for TERM='nosuch-terminal'"},
        {"not a terminal", "xterm-256color", "200", false, "</dev/null", 200, "zorbel: no terminal to draw on"},
        {"no terminfo, the setting unset", "nosuch-terminal", "", true, "", 0, "no terminfo description"},
        {"no terminfo, a setting that is no status", "nosuch-terminal", "300", true, "", 0,
         "zorbel: ZORBEL_ERROR_STATUS is not a number from 1 to 255; it is ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"},
                                  .wrapper = {"/bin/sh", "-c", "exec \"$0\" \"$@\" " + c.redirect},
                                  .env = {"ZORBEL_ERROR_STATUS=" + c.setting},
                                  .term = c.term,
                                  .controlling_terminal = c.controlling_terminal});
        ASSERT_TRUE(t.wait_exit()) << t.process.output;
        EXPECT_EQ(t.status(), c.status);
        EXPECT_NE(t.process.output.find(c.said), std::string::npos) << t.process.output;
    }
}

TEST(ZorbelMessages, RedirectedOutputGoesToItsFileAndNotTheScreen) {
    WorkFolder folder;
    const std::string path = (folder.path() / "out.txt").string();
    ZorbelTerminal t(folder, {.arguments = {"nosuch.mnu"}, .stdout_path = path});
    // The messages never reached the screen, so zorbel waits for no key
    // after them: it ends at once, as it would after the keys.
    ASSERT_TRUE(t.wait_exit(3000)) << "still waiting for a key:\n" << t.screen();
    EXPECT_EQ(t.status(), 0);
    const std::string text = folder.read("out.txt");
    EXPECT_TRUE(text.starts_with("Unable to open menu file nosuch.mnu.\nZorbel Version 1.0")) << text;
    EXPECT_TRUE(text.ends_with("settings in the accompanying ZORBEL.VID setup file.\n")) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << "a file gets \"\\n\" as it is";
    EXPECT_EQ(t.screen().find("Unable"), std::string::npos) << t.screen();
    EXPECT_EQ(t.screen().find("Usage"), std::string::npos) << t.screen();
}

TEST(ZorbelMessages, WithoutAControllingTerminalTheTextStillShows) {
    WorkFolder folder;
    ZorbelTerminal t(folder, {.controlling_terminal = false});
    ASSERT_TRUE(t.wait_text("<Press any key>")) << t.screen();
    t.send(" ");
    ASSERT_TRUE(t.wait_exit()) << t.screen();
    EXPECT_EQ(t.status(), 0);
    Expect_Usage_Tail(t);
    expect_modes_restored(t.process);
}

TEST(ZorbelMessages, Utf8MenuShowsItsAccentsAndLines) {
    WorkFolder folder;
    folder.write("menu.mnu", "\xEF\xBB\xBF@$Caf\xC3\xA9:Blue\r\n1:Caf\xC3\xA9 cr\xC3\xA8me \xE2\x94\x82 \xE2\x96\x91 \xE2\x82\xAC\r\n");
    ZorbelTerminal t(folder, {.arguments = {"menu.mnu"}});
    ASSERT_TRUE(t.wait_text("Café crème │ ░ ?")) << t.screen();
    EXPECT_NE(t.screen().find("Café"), std::string::npos);
    t.send("\x1b");
    ASSERT_TRUE(t.wait_exit()) << t.screen();
    EXPECT_EQ(t.status(), 0);
}

// The refusal to start goes to standard error (here the terminal) before
// the terminal is taken over; what came from outside in it (TERM, the name
// the program was called by) shows its control bytes escaped, never acting
// on the terminal.
TEST(ZorbelMessages, StartUpRefusalsShowOutsideTextEscaped) {
    struct Case {
        std::string name;
        bool huepatch;
        std::string term;
        std::string called;   // a link's name to call the program by; empty: its own
        std::string said;
    };
    const std::string hostile = "\x1b]0;PWNED\a\x1b[2Jx";
    const std::string hostile_shown = "\\e]0;PWNED\\a\\e[2Jx";
    const Case cases[] = {
        {"zorbel, TERM with escape sequences", false, hostile, "",
         "zorbel: cannot use the terminal: no terminfo description for TERM='" + hostile_shown + "'"},
        {"huepatch, TERM with escape sequences", true, hostile, "",
         "huepatch: cannot use the terminal: no terminfo description for TERM='" + hostile_shown + "'"},
        {"TERM with a C1 control, in UTF-8 and alone", false, "x\xC2\x9B" "2J\x9B" "0m", "",
         "TERM='x\\xc2\\x9b2J\\x9b0m'"},
        {"called by a name with escape sequences", false, "dumb", "zor\x1b[2Jbel",
         "zor\\e[2Jbel: cannot use the terminal: TERM='dumb' cannot move the cursor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        ZorbelOptions o;
        o.term = c.term;
        o.program = c.huepatch ? HUEPATCH_PATH : ZORBEL_PATH;
        o.arguments = {c.huepatch ? "ZORBEL.VID" : "example.mnu"};
        if (!c.called.empty()) {
            const std::filesystem::path link = folder.path() / c.called;
            std::filesystem::create_symlink(o.program, link);
            o.program = link.string();
        }
        ZorbelTerminal t(folder, o);
        ASSERT_TRUE(t.wait_exit()) << t.process.output;
        EXPECT_EQ(t.status(), 0);
        const std::string& said = t.process.output;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
        EXPECT_EQ(said.find('\a'), std::string::npos) << said;
        EXPECT_EQ(said.find('\x9b'), std::string::npos) << said;
    }
}

}  // namespace
