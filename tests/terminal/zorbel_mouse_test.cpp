// Mouse reporting as zorbel asks the terminal for it: on where the terminal
// reports the mouse, off at the end and while stopped, never where the
// user or the terminal says no.
#include <signal.h>

#include <cstring>
#include <string>

#include "tests/terminal/zorbel_fixture.h"

namespace {

const std::string Press_On = "\x1b[?1000h", Sgr_On = "\x1b[?1006h";
const std::string Press_Off = "\x1b[?1000l", Sgr_Off = "\x1b[?1006l";

// Both modes were set, and each was reset after it was last set.
void expect_set_then_reset(const std::string& output) {
    const std::size_t press = output.rfind(Press_On), sgr = output.rfind(Sgr_On);
    ASSERT_NE(press, std::string::npos);
    ASSERT_NE(sgr, std::string::npos);
    EXPECT_NE(output.find(Press_Off, press), std::string::npos);
    EXPECT_NE(output.find(Sgr_Off, sgr), std::string::npos);
}

TEST(ZorbelMouse, ReportingIsOnWhereTheTerminalReportsTheMouseAndOffAtTheEnd) {
    struct Case {
        const char* name;
        std::string term;
        std::vector<std::string> env;
        int columns, rows;
        bool on;
    };
    const Case cases[] = {
        {"xterm-256color", "xterm-256color", {}, 80, 25, true},
        {"xterm-256color, 120x40", "xterm-256color", {}, 120, 40, true},
        {"screen's TERM", "screen", {}, 80, 25, true},
        {"a vt100 inside tmux", "vt100", {"TMUX=/tmp/tmux-0/default,1,0"}, 80, 25, true},
        {"ZORBEL_MOUSE=0", "xterm-256color", {"ZORBEL_MOUSE=0"}, 80, 25, false},
        {"ZORBEL_MOUSE=off", "xterm-256color", {"ZORBEL_MOUSE=off"}, 120, 40, false},
        {"ZORBEL_MOUSE=OFF", "xterm-256color", {"ZORBEL_MOUSE=OFF"}, 80, 25, false},
        {"ZORBEL_MOUSE=1", "xterm-256color", {"ZORBEL_MOUSE=1"}, 80, 25, true},
        {"the Linux console", "linux", {}, 80, 25, false},
        {"a vt100", "vt100", {}, 80, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .env = c.env, .term = c.term,
                                  .columns = c.columns, .rows = c.rows});
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        t.send("\x1b");
        ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
        EXPECT_EQ(t.status(), 0);
        if (c.on) {
            expect_set_then_reset(t.process.output);
        } else {
            EXPECT_EQ(t.count_output("\x1b[?1000"), 0u);
            EXPECT_EQ(t.count_output("\x1b[?1006"), 0u);
        }
        expect_modes_restored(t.process);
    }
}

// A quit signal and a crash give the terminal back without mouse reports
// too: the crash through the reset bytes fixed before any handler ran.
TEST(ZorbelMouse, QuitSignalsAndCrashesTurnReportingOff) {
    for (int signal : {SIGTERM, SIGHUP, SIGSEGV}) {
        SCOPED_TRACE(strsignal(signal));
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .columns = 120, .rows = 40});
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        ::kill(t.process.pid, signal);
        ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
        expect_set_then_reset(t.process.output);
        expect_modes_restored(t.process);
    }
}

// Ctrl+Z under an interactive shell, then fg: the shell gets a terminal
// that reports no mouse, and zorbel gets it back reporting.
TEST(ZorbelMouse, ReportingIsOffWhileStoppedAndOnAgainAfterFg) {
    WorkFolder folder;
    ZorbelTerminal t(folder, {.arguments = {"example.mnu"},
                              .wrapper = {"/bin/bash", "--norc", "--noprofile", "-i", "-s"},
                              .env = {"PS1=shell$ ", "HISTFILE=/dev/null"}});
    t.send("\"$1\" \"$2\"\r");   // zorbel, example.mnu
    ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        t.read_until_quiet(200);
        std::size_t mark = t.process.output.size();
        t.vt.feed("\x1b[H\x1b[2J");
        t.send("\x1a");
        ASSERT_TRUE(t.wait_text("Stopped")) << t.screen();
        std::string stopped = t.process.output.substr(mark);
        EXPECT_NE(stopped.find(Press_Off), std::string::npos);
        EXPECT_NE(stopped.find(Sgr_Off), std::string::npos);
        EXPECT_EQ(stopped.find(Press_On), std::string::npos);
        mark = t.process.output.size();
        t.vt.feed("\x1b[H\x1b[2J");
        t.send("fg\r");
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        const std::string resumed = t.process.output.substr(mark);
        EXPECT_NE(resumed.find(Press_On), std::string::npos);
        EXPECT_NE(resumed.find(Sgr_On), std::string::npos);
    }
    t.send("\x1b");   // zorbel ends, then the shell
    ASSERT_TRUE(t.wait_text("shell$")) << t.screen();
    t.send("exit\r");
    ASSERT_TRUE(t.wait_exit());
    expect_set_then_reset(t.process.output);
    expect_modes_restored(t.process);
}

}  // namespace
