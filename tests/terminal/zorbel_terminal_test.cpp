// zorbel and the terminal around it: a stalled menu pipe, a terminal too
// small for the screen, pasted text and quit signals.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/terminal/zorbel_fixture.h"

namespace {

// Runs zorbel in a test terminal and checks how it starts, waits and ends when its surroundings
// are awkward. Each test makes its own folder, starts the program there, waits for text or output
// as proof that a state is reached, and only then types, resizes or signals. The endings are
// judged by exit status, the bytes sent and the modes left behind. The pipe tests also need a
// second thread to play the menu's writer, and that thread has to be joined before its test
// returns.
const std::string Size_Request = "\x1b[8;25;80t";

// Writes the start of a menu into a FIFO once a reader opens it, and keeps
// it open, sending nothing more, until the end of the test.
class StalledWriter {
public:
    StalledWriter(const std::filesystem::path& fifo, bool writes) {
        // Started in the body, when the flags declared below are already initialised, since the
        // thread reads them at once.
        thread_ = std::thread([this, fifo, writes] {
            int fd = -1;
            // With O_NONBLOCK, opening a FIFO for writing fails until a reader has it open, so
            // this polls every 10 ms. A blocking open could not notice stop_, and the join in the
            // destructor would hang.
            while (!stop_ && (fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (fd < 0) return;
            if (writes) {
                const std::string start = "@$MAIN:Blue\r\n1:One\r\n";
                written_ = ::write(fd, start.data(), start.size()) == static_cast<ssize_t>(start.size());
            }
            // Set after written_, so once wait_opened() returns true, written() gives the final
            // result.
            opened_ = true;
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::close(fd);
        });
    }
    ~StalledWriter() {
        // The flag comes before the join: the thread holds the pipe open until it sees stop_.
        stop_ = true;
        thread_.join();
    }
    // Gives up after 500 waits of 10 ms, about 5 seconds, and then returns false.
    bool wait_opened() {
        for (int i = 0; i < 500 && !opened_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return opened_;
    }
    bool written() const { return written_; }

private:
    std::atomic<bool> stop_{false}, opened_{false}, written_{false};
    std::thread thread_;
};

TEST(ZorbelTerminal, AStalledMenuPipeEndsAtTheFirstQuitSignal) {
    struct Case {
        std::string name;
        int signal;           // 0: Ctrl+C typed
        bool writer;          // a writer has opened the pipe and stalls
    };
    const Case cases[] = {
        {"Ctrl+C", 0, true},      {"SIGTERM", SIGTERM, true}, {"SIGHUP", SIGHUP, true},
        {"SIGQUIT", SIGQUIT, true}, {"Ctrl+C, no writer yet", 0, false},
        {"SIGTERM, no writer yet", SIGTERM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        ASSERT_EQ(::mkfifo((folder.path() / "m.mnu").c_str(), 0644), 0);
        // Declared before t and so destroyed after it: the pipe stays open for as long as zorbel
        // runs, and an end of input can't be what ends it.
        std::unique_ptr<StalledWriter> writer;
        ZorbelTerminal t(folder, {.arguments = {"m.mnu"}});
        if (c.writer) {
            writer = std::make_unique<StalledWriter>(folder.path() / "m.mnu", true);
            ASSERT_TRUE(writer->wait_opened());
            ASSERT_TRUE(writer->written());
        }
        t.settle(300);   // reading, or waiting for a writer, by now
        const std::int64_t sent = pty::now_us();
        if (c.signal == 0) t.send("\x03");
        else ::kill(t.process.pid, c.signal);
        ASSERT_TRUE(t.wait_exit(3000)) << "still waiting after one signal";
        // Stricter than the wait above: one signal has to end it within 1000000 microseconds, a
        // second.
        EXPECT_LT(pty::now_us() - sent, 1000000);
        EXPECT_EQ(t.status(), 0);
        EXPECT_TRUE(t.vt.cursor_visible());
        expect_modes_restored(t.process);
        EXPECT_FALSE(folder.exists("ZORBEL.HST"));
    }
}

TEST(ZorbelTerminal, AMenuFromAPipeThatEndsLoadsWhole) {
    WorkFolder folder;
    ASSERT_EQ(::mkfifo((folder.path() / "m.mnu").c_str(), 0644), 0);
    ZorbelTerminal t(folder, {.arguments = {"m.mnu"}});
    t.settle(200);   // no writer yet: it waits for one
    std::thread writer([&] {
        // A blocking open, which returns once zorbel has the FIFO open for reading.
        const int fd = ::open((folder.path() / "m.mnu").c_str(), O_WRONLY);
        const std::string first = "@$MAIN:Blue\r\n1:One\r\n", second = "2:Two\r\n";
        [[maybe_unused]] auto a = ::write(fd, first.data(), first.size());
        // The pause splits the menu between two writes, so "Two" shows only if reading goes on
        // after the first part.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        [[maybe_unused]] auto b = ::write(fd, second.data(), second.size());
        ::close(fd);
    });
    // Kept in a variable so that the join comes before the ASSERT, which returns on failure;
    // destroying a thread that is still joinable ends the whole test program.
    const bool shown = t.wait_text("Two");
    writer.join();
    ASSERT_TRUE(shown) << t.screen();
    t.send("\x1b[B\r");
    ASSERT_TRUE(t.wait_exit()) << t.screen();
    // Down and Enter choose the second item, and its number is the exit status.
    EXPECT_EQ(t.status(), 2);
}

TEST(ZorbelTerminal, SmallXtermIsAskedOnceToGrowAndKeepsTheSize) {
    WorkFolder folder;
    ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .rows = 24});
    ASSERT_TRUE(t.wait_output(Size_Request)) << t.screen();
    t.resize(80, 25);   // the terminal does what it was asked
    ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
    // Made small again by hand: the notice, and no second request.
    t.resize(80, 23);
    ASSERT_TRUE(t.wait_text("press Esc to leave")) << t.screen();
    t.resize(80, 25);
    ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
    // One request with this exact size and, below, one of any size: together they rule out a
    // second request with other numbers.
    EXPECT_EQ(t.count_output(Size_Request), 1u);
    EXPECT_EQ(t.count_output("\x1b[8;"), 1u) << "the size is not given back either";
    t.send("\x1b");
    ASSERT_TRUE(t.wait_exit()) << t.screen();
    EXPECT_EQ(t.status(), 0);
    EXPECT_EQ(t.count_output("\x1b[8;"), 1u);
}

TEST(ZorbelTerminal, SizeNoticeSaysWhatIsNeededAndEscLeaves) {
    struct Case {
        std::string name;
        std::string term;
        std::vector<std::string> env;
        int columns, rows;
        std::string request;   // expected once; empty: never sent
    };
    // The request gives rows, then columns, and raises only what is too small: 132x20 asks for 25
    // rows and keeps 132 columns, 79x24 asks for 25 and 80. TMUX or STY in the environment
    // suppresses it even when TERM names an xterm.
    const Case cases[] = {
        {"xterm", "xterm-256color", {}, 80, 23, Size_Request},
        {"wide but short xterm", "xterm", {}, 132, 20, "\x1b[8;25;132t"},
        {"inside tmux", "xterm-256color", {"TMUX=/tmp/tmux-0/default,1,0"}, 80, 23, ""},
        {"inside screen", "xterm-256color", {"STY=1.pts-0.host"}, 80, 23, ""},
        {"tmux's own TERM", "tmux-256color", {}, 80, 23, ""},
        {"narrow xterm of 24 rows", "xterm", {}, 79, 24, "\x1b[8;25;80t"},
        {"the Linux console", "linux", {}, 60, 20, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .env = c.env, .term = c.term,
                                  .columns = c.columns, .rows = c.rows});
        // No resize answers the request in this test, so the notice appears in the xterm cases
        // too.
        ASSERT_TRUE(t.wait_text("Esc to leave.")) << t.screen();
        const std::string size = std::to_string(c.columns) + "x" + std::to_string(c.rows);
        EXPECT_NE(t.screen().find("Needs 80x25, this terminal is " + size), std::string::npos) << t.screen();
        // Keys that begin like Esc are not Esc: still waiting.
        t.send("\x1b[A\x1bOBq");
        t.settle(300);
        // Signal 0 only asks whether the process exists. The test for a positive pid comes first
        // because kill takes 0 and negative numbers as groups of processes.
        ASSERT_EQ(t.process.pid > 0 && ::kill(t.process.pid, 0) == 0, true) << "ended on a key that is not Esc";
        t.send("\x1b");
        ASSERT_TRUE(t.wait_exit(3000)) << t.screen();
        EXPECT_EQ(t.status(), 0);
        if (c.request.empty()) EXPECT_EQ(t.count_output("\x1b[8;"), 0u);
        else EXPECT_EQ(t.count_output(c.request), 1u);
        EXPECT_FALSE(folder.exists("ZORBEL.HST"));
        EXPECT_TRUE(t.vt.cursor_visible());
        expect_modes_restored(t.process);
    }
}

TEST(ZorbelTerminal, PastedTextNeverPressesEnter) {
    struct Case {
        std::string term;
        std::vector<std::string> env;
    };
    const Case cases[] = {{"xterm-256color", {}}, {"screen", {"TMUX=/tmp/tmux-0/default,1,0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .env = c.env, .term = c.term});
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        EXPECT_EQ(t.count_output("\x1b[?2004h"), 1u) << "bracketed paste is on";
        // The paste markers enclose two carriage returns, each of which would be Enter if typed.
        t.send("\x1b[200~\r\n\r\x1b[201~");
        t.settle(400);
        ASSERT_FALSE(t.wait_exit(100)) << "a pasted line end chose a job";
        t.send("\r");   // typed by hand, Enter still works
        ASSERT_TRUE(t.wait_exit()) << t.screen();
        // Not 0, the status Esc gives, so a job was chosen.
        EXPECT_EQ(t.status(), 1);
        const std::size_t off = t.process.output.rfind("\x1b[?2004l");
        // Needed beside the next check: with off at npos, that search would find nothing and pass.
        EXPECT_NE(off, std::string::npos) << "bracketed paste is off again";
        EXPECT_EQ(t.process.output.find("\x1b[?2004h", off), std::string::npos);
    }
}

TEST(ZorbelTerminal, AQuitSignalEndsWith0AndLeavesThePromptBelowTheMenu) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}});
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        t.send("\x1b[B\x1b[B\r");   // into Sub1, where Enter would be a job
        ASSERT_TRUE(t.wait_text("Select Network Printer")) << t.screen();
        ::kill(t.process.pid, signal);
        ASSERT_TRUE(t.wait_exit(3000)) << t.screen();
        EXPECT_EQ(t.status(), 0);
        EXPECT_FALSE(folder.exists("ZORBEL.HST"));
        // The menu moved up one row; the cursor is on the empty last row.
        EXPECT_NE(t.row(23).find("<Enter> Select"), std::string::npos) << t.screen();
        EXPECT_EQ(t.row(25).find_first_not_of(' '), std::string::npos) << t.screen();
        // Counts from 0, while t.row counts from 1: row 24 here is t.row(25). The screen fills all
        // 25 rows, so the prompt gets its line only by the menu moving up.
        expect_shell_at(t, 0, 24);
    }
}

}  // namespace
