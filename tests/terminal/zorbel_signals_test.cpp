// The keyboard's signals as a login menu's caller sets them: zorbel started
// under an interactive bash that is the session leader (so that a stop
// really stops), by a script, by that shell itself, or by a loop that is the
// session leader, with and without `trap '' INT QUIT TSTP`.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

#include "harness/processes.h"
#include "tests/terminal/zorbel_fixture.h"

namespace {

const std::string Esc = "\x1b", F2 = "\x1bOQ";
const std::string Ctrl_C = "\x03", Ctrl_Z = "\x1a", Ctrl_Backslash = "\x1c";
const std::string Interactive_Bash[] = {"/bin/bash", "--norc", "--noprofile", "-i", "-s"};

// zorbel's own process among those running in the folder (a shell runs there too).
pid_t Zorbel_Pid(const WorkFolder& folder) {
    for (int waited = 0; waited < 5000; waited += 20) {
        for (pid_t pid : Processes_In(folder.path())) {
            std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
            std::string name;
            if (std::getline(comm, name) && name == "zorbel") return pid;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// A signal mask line of /proc/PID/status (SigIgn, SigCgt).
std::uint64_t Signal_Mask(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stoull(line.substr(field.size() + 1), nullptr, 16);
    ADD_FAILURE() << "no " << field << " for " << pid;
    return 0;
}

bool Has(std::uint64_t mask, int signal) { return (mask >> (signal - 1)) & 1; }

enum class Way { Script, LoginShell, SessionLeader };

struct Case {
    std::string name;
    Way way;
    bool trapped;   // the caller said trap '' INT QUIT TSTP
};

// zorbel on the example menu, started the case's way, printing through a
// device that takes nothing (so P brings the printer's prompt); after zorbel
// the caller prints "status=N".
std::unique_ptr<ZorbelTerminal> Start(const WorkFolder& folder, const Case& c) {
    const std::string trap = c.trapped ? "trap '' INT QUIT TSTP; " : "";
    ZorbelOptions options{.arguments = {"example.mnu"},
                          .env = {"PS1=shell$ ", "HISTFILE=/dev/null", "ZORBEL_PRINTER=/dev/full"}};
    if (c.way == Way::SessionLeader) {
        options.wrapper = {"/bin/bash", "--norc", "--noprofile", "-c",
                           trap + "\"$0\" \"$1\"; echo status=$?; sleep 5"};
        return std::make_unique<ZorbelTerminal>(folder, options);
    }
    options.wrapper.assign(std::begin(Interactive_Bash), std::end(Interactive_Bash));
    auto t = std::make_unique<ZorbelTerminal>(folder, options);
    if (!t->wait_text("shell$")) ADD_FAILURE() << "no prompt\n" << t->screen();
    if (c.way == Way::Script)
        t->send("/bin/bash --norc --noprofile -c '" + std::string(c.trapped ? "trap \"\" INT QUIT TSTP; " : "") +
                "\"$0\" \"$1\"; echo status=$?' \"$1\" \"$2\"\r");
    else
        t->send(trap + "\"$1\" \"$2\"; echo status=$?\r");
    return t;
}

// Ctrl+C, Ctrl+Z and Ctrl+\ typed where zorbel waits for a key: nothing
// happens when the caller ignores them, and zorbel answers the next key.
void Press_Signal_Keys(ZorbelTerminal& t) {
    for (const std::string& key : {Ctrl_C, Ctrl_Z, Ctrl_Backslash}) {
        t.send(key);
        t.read_until_quiet(300);
    }
    EXPECT_EQ(t.screen().find("Stopped"), std::string::npos) << t.screen();
}

// The caller ends after zorbel (an interactive shell on exit): the terminal's
// modes are back as they were.
void End_Caller(ZorbelTerminal& t, const Case& c) {
    if (c.way == Way::SessionLeader) {
        ::kill(t.process.pid, SIGKILL);
    } else {
        t.send("exit\r");
    }
    ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
    expect_modes_restored(t.process);
}

TEST(ZorbelSignals, WhatTheCallerIgnoresStaysIgnored) {
    const Case cases[] = {
        {"a script started by an interactive shell, trap ''", Way::Script, true},
        {"the interactive login shell itself, trap ''", Way::LoginShell, true},
        {"a loop that is the session leader, trap ''", Way::SessionLeader, true},
        {"a script started by an interactive shell, no trap", Way::Script, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        auto t = Start(folder, c);
        ASSERT_TRUE(t->wait_text("Printer Utilites")) << t->screen();
        const pid_t pid = Zorbel_Pid(folder);
        ASSERT_GT(pid, 0);
        const std::uint64_t ignored = Signal_Mask(pid, "SigIgn"), caught = Signal_Mask(pid, "SigCgt");
        for (int signal : {SIGINT, SIGQUIT, SIGTSTP}) {
            SCOPED_TRACE(strsignal(signal));
            EXPECT_EQ(Has(ignored, signal), c.trapped);
            EXPECT_EQ(Has(caught, signal), !c.trapped);
        }
        EXPECT_TRUE(Has(caught, SIGHUP));
        EXPECT_TRUE(Has(caught, SIGTERM));
        if (!c.trapped) {
            // As before: Ctrl+C is the loop's quit.
            t->send(Ctrl_C);
            ASSERT_TRUE(t->wait_text("status=0")) << t->screen();
            End_Caller(*t, c);
            continue;
        }
        // In the menu.
        Press_Signal_Keys(*t);
        // In the calculator.
        t->send(F2);
        ASSERT_TRUE(t->wait_text("Esc - Exit")) << "the menu answers\n" << t->screen();
        Press_Signal_Keys(*t);
        t->send("2+3=");
        ASSERT_TRUE(t->wait_for([&] { return t->vt.row_text(9).find("5.00") != std::string::npos; }, 5000))
            << "the calculator answers\n" << t->screen();
        // At the printer's prompt.
        t->send("p");
        ASSERT_TRUE(t->wait_text("Printer off-line:")) << t->screen();
        Press_Signal_Keys(*t);
        EXPECT_NE(t->vt.row_text(24).find("Printer off-line:"), std::string::npos) << t->screen();
        t->send("s\r");
        ASSERT_TRUE(t->wait_for([&] { return t->vt.row_text(24).find("Printer") == std::string::npos; }, 5000))
            << "the prompt answers\n" << t->screen();
        t->send(Esc);
        ASSERT_TRUE(t->wait_for([&] { return t->screen().find("Esc - Exit") == std::string::npos; }, 5000))
            << t->screen();
        // Back in the menu, Esc is still the loop's quit.
        t->send(Esc);
        ASSERT_TRUE(t->wait_text("status=0")) << t->screen();
        End_Caller(*t, c);
    }
}

// A hang-up the caller ignores: SIGTERM and a lost terminal still end zorbel
// with the terminal given back.
TEST(ZorbelSignals, AnIgnoredHangUpLeavesTheOtherEndings) {
    for (bool lose_terminal : {false, true}) {
        SCOPED_TRACE(lose_terminal ? "the terminal closed" : "SIGTERM");
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"},
                                  .wrapper = {"/bin/sh", "-c", "trap '' HUP; exec \"$0\" \"$@\""}});
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        EXPECT_TRUE(Has(Signal_Mask(t.process.pid, "SigIgn"), SIGHUP));
        EXPECT_FALSE(Has(Signal_Mask(t.process.pid, "SigCgt"), SIGHUP));
        if (lose_terminal) {
            pty::close_terminal(t.process);
        } else {
            ::kill(t.process.pid, SIGTERM);
        }
        ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
        EXPECT_EQ(t.status(), 0);
        if (!lose_terminal) expect_modes_restored(t.process);
    }
}

}  // namespace
