// The terminal's input in a real zorbel on a pseudo-terminal: the keypad
// in transmit mode and its keys, keypad Enter as every terminal sends it,
// mouse reports cut by a slow link or longer than the input queue, and
// reports that come while reporting is off.
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/terminal/terminfo_string.h"
#include "tests/terminal/zorbel_fixture.h"

namespace {

constexpr std::string_view Key_F2 = "\x1bOQ";

// An SGR press at a 1-based cell, and the same in the X10 form.
std::string sgr_press(int column, int row) {
    return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "M";
}
std::string x10_press(int column, int row) {
    return std::string("\x1b[M") + static_cast<char>(32) + static_cast<char>(32 + column) +
           static_cast<char>(32 + row);
}

// The calculator's display (row 10 of its picture), its blanks trimmed.
std::string display(const ZorbelTerminal& t) {
    const std::string row = t.vt.row_text(9);
    const std::size_t at = row.find("Dn ║");
    if (at == std::string::npos) return "(no display)";
    const std::size_t from = at + std::string("Dn ║").size();
    std::string shown = row.substr(from, row.find("║", from) - from);
    shown.erase(0, shown.find_first_not_of(' '));
    shown.erase(shown.find_last_not_of(' ') + 1);
    return shown;
}

bool shows_calculator(const ZorbelTerminal& t) { return t.screen().find("Esc - Exit") != std::string::npos; }

// zorbel on the example menu with the calculator open.
std::unique_ptr<ZorbelTerminal> calculator(const WorkFolder& folder, ZorbelOptions options = {}) {
    options.arguments = {"example.mnu"};
    auto t = std::make_unique<ZorbelTerminal>(folder, options);
    if (!t->wait_text("<F2> Calc")) ADD_FAILURE() << t->screen();
    t->send(Key_F2);
    if (!t->wait_text("Esc - Exit")) ADD_FAILURE() << t->screen();
    return t;
}

// Keys, then what the calculator shows once it shows want (or after 3 s).
std::string display_after(ZorbelTerminal& t, std::string_view keys, std::string_view want) {
    t.send(keys);
    t.wait_for([&] { return display(t) == want; }, 3000);
    return display(t);
}

// ncurses-term's descriptions (xterm-kitty is not among them: kitty ships its own).
const char* const Terminals[] = {"xterm", "xterm-256color", "rxvt-unicode-256color", "st-256color", "screen",
                                 "tmux-256color", "linux", "putty", "konsole", "alacritty", "vt220"};

}  // namespace

// The keypad is in transmit mode while zorbel runs: the description's smkx
// with the set-up, and its rmkx with the reset at the end, after a quit
// signal and after a crash.
TEST(InputKeypad, TransmitModeIsOnWhileTheProgramRunsAndOffAtEveryEnd) {
    for (const char* term : Terminals) {
        const std::string smkx = terminfo_string(term, "smkx"), rmkx = terminfo_string(term, "rmkx");
        for (int ending : {0, SIGTERM, SIGSEGV}) {
            SCOPED_TRACE(std::string(term) + (ending ? std::string(", ") + strsignal(ending) : ", Esc"));
            WorkFolder folder;
            ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .term = term});
            ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
            if (ending) ::kill(t.process.pid, ending);
            else t.send("\x1b");
            ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
            const std::string& output = t.process.output;
            if (smkx.empty()) continue;
            const std::size_t on = output.find(smkx);
            ASSERT_NE(on, std::string::npos) << "no smkx";
            EXPECT_LT(on, output.find("Printer Utilites")) << "smkx after the first frame";
            EXPECT_NE(output.find(rmkx, output.rfind(smkx) + 1), std::string::npos) << "no rmkx after smkx";
            expect_modes_restored(t.process);
        }
    }
}

// The application keypad's digits and operators work the calculator, and
// keypad Enter totals whether it comes as ESC O M or as alacritty's LF.
TEST(InputKeypad, TheApplicationKeypadWorksTheCalculator) {
    for (const char* term : {"xterm-256color", "st-256color", "alacritty"}) {
        SCOPED_TRACE(term);
        WorkFolder folder;
        auto t = calculator(folder, {.term = term});
        EXPECT_EQ(display_after(*t, "\x1bOq\x1bOk\x1bOr\x1bOM", "3.00"), "3.00");    // 1 + 2 Enter
        EXPECT_EQ(display_after(*t, "C", "0.00"), "0.00");
        // 7 * 3 - 4 / 2 LF: 8.5; then .25 + (keypad Enter as LF).
        EXPECT_EQ(display_after(*t, "\x1bOw\x1bOj\x1bOs\x1bOm\x1bOt\x1bOo\x1bOr\n", "8.50"), "8.50");
        EXPECT_EQ(display_after(*t, "C\x1bOn\x1bOr\x1bOu\x1bOk\x1bOp\x1bOy\n", "9.25"), "9.25");   // .25 + 09
    }
}

// LF (alacritty's keypad Enter) is Enter in the menu, in a field and at a
// prompt as it is in the calculator.
TEST(InputKeypad, LineFeedIsEnterInTheMenuAFieldAndAPrompt) {
    {
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .term = "alacritty"});
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        t.send("\x1bOB\x1bOB\n");   // Down, Down, keypad Enter: the submenu
        ASSERT_TRUE(t.wait_text("Select Network Printer")) << t.screen();
        t.send("\x1bOB\n");         // its second line: job 4
        ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
        EXPECT_EQ(t.status(), 4);
    }
    WorkFolder folder;
    auto t = calculator(folder, {.term = "alacritty"});
    // Date mode's + asks a date (a field); LF keeps it, then the days.
    t->send("x");
    ASSERT_TRUE(t->wait_text("Numeric Mode")) << t->screen();
    t->send("+");
    ASSERT_TRUE(t->wait_text("Date:")) << t->screen();
    t->send("\n");
    ASSERT_TRUE(t->wait_text("+ Days:")) << t->screen();
    t->send("3\n");
    // The calendar waits again, its cursor hidden.
    EXPECT_TRUE(t->wait_for([&] { return !t->vt.cursor_visible(); }, 3000)) << t->screen();
}

// An SGR and an X10 press cut at every byte, its rest gap_ms later, as over
// a slow link: never typed into the display, never a click, never a key;
// only the bytes before a cut that stand alone as an Esc (ESC, ESC [) may
// be an Esc, when the gap is past the 25 ms deadline. A late rest grows the
// deadline, so each late cut has a zorbel of its own. Which side of the
// deadline a gap falls on here depends on when a loaded machine lets zorbel
// read; the input queue's own test pins it with exact times.
TEST(InputReports, ACutReportIsNeverTypedInTheCalculator) {
    WorkFolder folder;
    for (const std::string& report : {sgr_press(5, 13), x10_press(5, 13)}) {
        for (int gap : {10, 24, 26, 40, 200}) {
            std::unique_ptr<ZorbelTerminal> t;
            for (std::size_t cut = 1; cut < report.size(); ++cut) {
                if (!t || gap > 25) t = calculator(folder);
                SCOPED_TRACE((report[2] == '<' ? "SGR" : "X10") + std::string(" cut at ") + std::to_string(cut) +
                             ", " + std::to_string(gap) + " ms");
                t->send(report.substr(0, cut));
                t->settle(gap);
                t->send(report.substr(cut));
                t->read_until_quiet(150);
                const bool closed = !shows_calculator(*t);
                if (cut > 2) {
                    EXPECT_FALSE(closed) << t->screen();
                }
                if (closed) {
                    ASSERT_TRUE(t->wait_text("<F2> Calc")) << t->screen();
                    t->send(Key_F2);
                    ASSERT_TRUE(t->wait_text("Esc - Exit")) << t->screen();
                }
                EXPECT_EQ(display_after(*t, "7", "7.00"), "7.00");
                EXPECT_EQ(display_after(*t, "C", "0.00"), "0.00");
            }
        }
    }
}

// The same cuts in the menu, on the backdrop: no job is chosen, the screen
// stays as it was, and zorbel ends with Esc at the end, status 0.
TEST(InputReports, ACutReportChoosesNothingInTheMenu) {
    WorkFolder folder;
    ZorbelTerminal t(folder, {.arguments = {"example.mnu"}});
    ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
    t.read_until_quiet(200);
    auto rows = [&] {
        std::string text;
        for (int row = 0; row < 23; ++row) text += t.vt.row_text(row) + "\n";
        return text;
    };
    const std::string before = rows();
    for (const std::string& report : {sgr_press(2, 2), x10_press(2, 2)}) {
        for (std::size_t cut = 3; cut < report.size(); ++cut) {
            for (int gap : {10, 24, 26, 40, 200}) {
                SCOPED_TRACE((report[2] == '<' ? "SGR" : "X10") + std::string(" cut at ") + std::to_string(cut) +
                             ", " + std::to_string(gap) + " ms");
                t.send(report.substr(0, cut));
                t.settle(gap);
                t.send(report.substr(cut));
                t.read_until_quiet(100);
                ASSERT_EQ(::kill(t.process.pid, 0), 0) << "zorbel ended";
                EXPECT_EQ(rows(), before);
            }
        }
    }
    t.send("\x1b");
    ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
    EXPECT_EQ(t.status(), 0);
}

// A report far longer than the input queue's 64 KiB: dropped whole, and
// the 7 after it is the 7.
TEST(InputReports, AReportPastTheInputQueuesCapIsDroppedWhole) {
    WorkFolder folder;
    auto t = calculator(folder);
    for (std::size_t digits : {70000u, 1u << 20}) {
        SCOPED_TRACE(std::to_string(digits) + " digits");
        t->send("\x1b[<0;" + std::string(digits, '1') + ";13M");
        EXPECT_EQ(display_after(*t, "7", "7.00"), "7.00");
        EXPECT_EQ(display_after(*t, "C", "0.00"), "0.00");
    }
    t->send("\x1b");
    ASSERT_TRUE(t->wait_text("<F2> Calc")) << t->screen();
    t->send("\x1b");
    ASSERT_TRUE(t->wait_exit(5000)) << t->screen();
    EXPECT_EQ(t->status(), 0);
}

// A click on the calculator's 7 key, then 8 typed: 78 where reporting was
// asked for, 8 where it was not (the click is no key).
TEST(InputReports, ReportsAreNoKeyWhereReportingWasNotAskedFor) {
    struct Case {
        const char* name;
        std::string term;
        std::vector<std::string> env;
        const char* want;
    };
    const Case cases[] = {
        {"reporting on", "xterm-256color", {}, "78.00"},
        {"ZORBEL_MOUSE=0", "xterm-256color", {"ZORBEL_MOUSE=0"}, "8.00"},
        {"ZORBEL_MOUSE=off", "xterm-256color", {"ZORBEL_MOUSE=off"}, "8.00"},
        {"TERM=linux", "linux", {}, "8.00"},
    };
    // The 7 key of the picture at column 50, row 1: column 54, row 14.
    for (const Case& c : cases) {
        for (const std::string& click : {sgr_press(54, 14) + "\x1b[<0;54;14m", x10_press(54, 14) + "\x1b[M#V."}) {
            SCOPED_TRACE(std::string(c.name) + (click[2] == '<' ? ", SGR" : ", X10"));
            WorkFolder folder;
            auto t = calculator(folder, {.env = c.env, .term = c.term});
            t->send(click);
            t->read_until_quiet(150);
            EXPECT_EQ(display_after(*t, "8", c.want), c.want);
        }
    }
}
