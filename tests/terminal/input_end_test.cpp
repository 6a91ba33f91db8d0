// No mouse report is left for what runs after the programs: a release that
// the terminal sends after the program stopped reading, and before it took
// the bytes that turn reporting off, is taken in and dropped at every
// ending, with a terminal that answers the status request and with one
// that never does.
#include <signal.h>

#include <fstream>
#include <string>

#include "tests/terminal/zorbel_fixture.h"

namespace {

const std::string Reporting_Off = "\x1b[?1000l";

// Runs the program, then reads what is left in the terminal's input as the
// next program would (for 0.3 s after the last byte) into LEFT, and the
// program's status into STATUS; then the terminal's modes as the program
// left them.
const char* const Next_Program =
    "\"$0\" \"$@\"; echo $? > STATUS; modes=$(stty -g); stty -icanon -echo min 0 time 3; cat -v > LEFT;"
    " stty \"$modes\"";

enum class Ending { Chosen_Line, Esc, Quit_Signal, Crash, Huepatch_End };

struct End_Case {
    Ending ending;
    int release_ms;     // after the press that ends it; 0: on its way with it
    int stalled_ms;     // zorbel stopped this long right after the press (a slow history write)
    bool answers;       // the terminal answers CSI 5 n
};

std::string name_of(const End_Case& c) {
    static const char* const names[] = {"a chosen line", "Esc", "a quit signal", "a crash", "huepatch's end"};
    return std::string(names[static_cast<int>(c.ending)]) + ", release " + std::to_string(c.release_ms) + " ms" +
           (c.stalled_ms ? ", stalled " + std::to_string(c.stalled_ms) + " ms" : "") +
           (c.answers ? "" : ", no answer");
}

// The program the wrapper shell started: its one child.
pid_t program_of(pid_t shell) {
    const std::string path = "/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children";
    std::ifstream children(path);
    pid_t pid = -1;
    children >> pid;
    return pid;
}

// An SGR press and its release at a 0-based terminal cell.
std::string sgr(int column, int row, char final_byte) {
    return "\x1b[<0;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + final_byte;
}

}  // namespace

TEST(InputEnd, NoMouseReportIsLeftForTheNextProgramAtAnyEnding) {
    std::vector<End_Case> cases;
    for (Ending ending : {Ending::Chosen_Line, Ending::Esc, Ending::Quit_Signal, Ending::Crash, Ending::Huepatch_End}) {
        for (int release_ms : {0, 1, 20, 80}) cases.push_back({ending, release_ms, 0, true});
        cases.push_back({ending, 80, 200, true});
        cases.push_back({ending, 20, 0, false});
        cases.push_back({ending, 80, 200, false});
    }
    for (const End_Case& c : cases) {
        SCOPED_TRACE(name_of(c));
        WorkFolder folder;
        const bool huepatch = c.ending == Ending::Huepatch_End;
        ZorbelOptions options{.arguments = {huepatch ? "ZORBEL.VID" : "example.mnu"},
                              .program = huepatch ? HUEPATCH_PATH : "",
                              .wrapper = {"/bin/sh", "-c", Next_Program}};
        ZorbelTerminal t(folder, options);
        t.process.answers_status = c.answers;
        ASSERT_TRUE(t.wait_text(huepatch ? "Editing video file" : "WordPerfect")) << t.screen();
        int column = 2, row = 2;
        if (c.ending == Ending::Chosen_Line) {
            ASSERT_TRUE(t.vt.find(U"WordPerfect", column, row));
        }
        if (huepatch) {
            t.send("\x1b");
            ASSERT_TRUE(t.wait_text("Snow Checking")) << t.screen();
        }
        t.read_until_quiet(100);
        const std::size_t mark = t.process.output.size();
        // The press that ends it (the second click of a double click, for a line).
        std::string press = sgr(column, row, 'M');
        if (c.ending == Ending::Chosen_Line) press = sgr(column, row, 'M') + sgr(column, row, 'm') + press;
        if (c.ending == Ending::Esc) press += "\x1b";
        if (huepatch) press += "\r";
        const pid_t program = program_of(t.process.pid);
        ASSERT_GT(program, 0);
        t.send(press);
        if (c.ending == Ending::Quit_Signal) ::kill(program, SIGTERM);
        if (c.ending == Ending::Crash) ::kill(program, SIGSEGV);
        if (c.stalled_ms) ::kill(program, SIGSTOP);
        if (c.release_ms) t.settle(c.release_ms);
        // A terminal reports until it has taken the bytes that turn reporting off.
        if (t.process.output.find(Reporting_Off, mark) == std::string::npos) t.send(sgr(column, row, 'm'));
        if (c.stalled_ms) {
            t.settle(c.stalled_ms - c.release_ms);
            ::kill(program, SIGCONT);
        }
        ASSERT_TRUE(t.wait_exit(10000)) << t.screen();
        EXPECT_EQ(folder.read("LEFT"), "") << "left in the terminal's input";
        const std::string status = folder.read("STATUS");
        if (c.ending == Ending::Chosen_Line) {
            EXPECT_EQ(status, "1\n");
        }
        if (c.ending == Ending::Crash) {
            EXPECT_EQ(status, std::to_string(128 + SIGSEGV) + "\n");
        }
        if (c.ending == Ending::Esc || c.ending == Ending::Quit_Signal) {
            EXPECT_EQ(status, "0\n");
        }
        expect_modes_restored(t.process);
    }
}

// Ctrl+Z gives the terminal to the shell the same way: what the user types
// at its prompt is all that is on its line.
TEST(InputEnd, NoMouseReportReachesTheShellOnCtrlZ) {
    for (int release_ms : {0, 1, 20, 80}) {
        SCOPED_TRACE("release " + std::to_string(release_ms) + " ms");
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"},
                                  .wrapper = {"/bin/bash", "--norc", "--noprofile", "-i", "-s"},
                                  .env = {"PS1=shell$ ", "HISTFILE=/dev/null"}});
        t.send("\"$1\" \"$2\"\r");   // zorbel, example.mnu
        ASSERT_TRUE(t.wait_text("WordPerfect")) << t.screen();
        t.read_until_quiet(100);
        const std::size_t mark = t.process.output.size();
        // With 0 ms the release is on its way behind the Ctrl+Z.
        t.send(sgr(2, 2, 'M') + "\x1a" + (release_ms ? "" : sgr(2, 2, 'm')));
        t.settle(release_ms);
        if (release_ms && t.process.output.find(Reporting_Off, mark) == std::string::npos) t.send(sgr(2, 2, 'm'));
        ASSERT_TRUE(t.wait_text("Stopped")) << t.screen();
        t.read_until_quiet(200);
        t.send("echo typed\r");
        ASSERT_TRUE(t.wait_text("shell$ echo typed")) << t.screen();
        ASSERT_TRUE(t.wait_text("\ntyped")) << t.screen();
        t.send("fg\r");
        ASSERT_TRUE(t.wait_text("WordPerfect")) << t.screen();
        t.read_until_quiet(100);
        t.vt.feed("\x1b[H\x1b[2J");
        t.send("\x1b");
        ASSERT_TRUE(t.wait_text("shell$")) << t.screen();
        t.send("exit\r");
        ASSERT_TRUE(t.wait_exit());
    }
}
