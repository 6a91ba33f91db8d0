// The fault matrix: each way the world can fail zorbel (and huepatch), one
// table a mechanism, on a real pseudo-terminal. Every row holds four things:
// a clear message where one is due, nothing lost (state files whole or
// untouched, no temporary file left), the terminal's modes as they were, and
// status 0 for every expected ending (the chosen line's number for a job).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "harness/processes.h"
#include "pc/scripted/run_files.h"
#include "tests/terminal/zorbel_fixture.h"

namespace {

namespace fs = std::filesystem;
using pc::scripted::folder_names;

const std::string Down = "\x1b[B", Esc = "\x1b", F2 = "\x1bOQ";
// Down, Down, Enter into Sub1, Down, Enter on "Select Network Printer" (job 4).
const std::string Choose_Job_4 = Down + Down + "\r" + Down + "\r";
const std::string History_Message = "Could not write the history file ZORBEL.HST.";
const std::string No_Colours_Notice = "Could not find Zorbel.VID";

// ZORBEL.HST as zorbel(5) lays it out: 40 little-endian words, the deepest
// level's line first, zeros after.
std::string History_Of(std::initializer_list<int> lines_deepest_first) {
    std::string bytes(80, '\0');
    std::size_t at = 0;
    for (int line : lines_deepest_first) {
        bytes[at++] = static_cast<char>(line & 0xFF);
        bytes[at++] = static_cast<char>(line >> 8);
    }
    return bytes;
}
const std::string History_Job_4 = History_Of({2, 3});   // line 3 of MAIN, then line 2 of Sub1
const std::string History_Job_1 = History_Of({1});

std::string Example_Vid() {
    WorkFolder fresh;
    return fresh.read("ZORBEL.VID");
}

// Ended by exit (not by a signal) with this status, the cursor shown and
// the terminal's modes given back.
void Expect_Ended(ZorbelTerminal& t, int status) {
    ASSERT_TRUE(t.wait_exit(5000)) << "still running\n" << t.screen();
    ASSERT_TRUE(WIFEXITED(t.process.wait_status)) << "ended by signal " << WTERMSIG(t.process.wait_status);
    EXPECT_EQ(t.status(), status);
    EXPECT_TRUE(t.vt.cursor_visible());
    expect_modes_restored(t.process);
}

// ---- Printers that stop taking the job ------------------------------------------

// A tape over 64 KB, so that a pipe must fill: 1 +, then S 1,500 times
// (3,001 lines of 26 bytes; S does not flash), then P.
const std::string Long_Tape_Then_P = "1+" + std::string(1500, 's') + "p";
const std::string Now_Printing = "Now printing the calculator's tape";

// ZORBEL_PRINTER naming a FIFO or a program in zorbel's folder.
const std::string Printer_Fifo = "printer.fifo", Printer_Program = "print.sh";

// The FIFO, with a reader that never reads (held until the next one).
void Plant_Unread_Fifo(const WorkFolder& f) {
    static int reader = -1;
    if (reader >= 0) ::close(reader);
    const fs::path fifo = f.path() / Printer_Fifo;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0) << std::strerror(errno);
}

// A printer program: a shell script run without a shell around it. Here
// zorbel leads the terminal's session, so its end hangs up whatever runs in
// its process group; started from a script it does not, and a printer
// program left running would stay. The program and what it starts ignore
// the hang-up, as they would not see it there.
std::function<void(const WorkFolder&)> Plant_Printer_Program(const std::string& body) {
    return [body](const WorkFolder& f) {
        f.write(Printer_Program, "#!/bin/sh\ntrap '' HUP\n" + body);
        ASSERT_EQ(::chmod((f.path() / Printer_Program).c_str(), 0755), 0);
    };
}
const std::string Never_Reads = "exec sleep 60\n";
// Its input goes to a background child, which never reads it.
const std::string Hands_Over = "exec 3<&0\nsleep 60 <&3 3<&- &\nexit 0\n";
const std::string Reads_And_Hangs = "cat >/dev/null; sleep 60\n";
// It stops reading part way: the end of the job waits on bytes it never takes.
const std::string Reads_Part_And_Hangs = "dd bs=1 count=100 of=/dev/null 2>/dev/null; sleep 60\n";

std::vector<std::string> Untouched_And(const std::string& name) {
    std::vector<std::string> names = {"ZORBEL.VID", "example.mnu", name};
    std::sort(names.begin(), names.end());
    return names;
}

// ---- Signals and a lost terminal at each kind of wait ------------------------------

const std::vector<std::string> Untouched = {"ZORBEL.VID", "example.mnu"};

// A place where zorbel waits (for a key, or in a pause), and how to get there.
struct Wait {
    std::string name;
    ZorbelOptions options;
    std::vector<std::pair<std::string, std::string>> steps;   // keys sent, then text awaited
    std::function<void(const WorkFolder&)> prepare = [](const WorkFolder&) {};
    std::vector<std::string> left = Untouched;                // the folder's entries after a quit
    int settle_ms = 200;                                      // waiting by then
};

std::vector<Wait> Waits() {
    const ZorbelOptions menu = {.arguments = {"example.mnu"}};
    ZorbelOptions printer = menu;
    printer.env = {"ZORBEL_PRINTER=/dev/full"};
    ZorbelOptions fifo = menu, program = menu;
    fifo.env = {"ZORBEL_PRINTER=./" + Printer_Fifo};
    program.env = {"ZORBEL_PRINTER=./" + Printer_Program};
    const std::vector<std::pair<std::string, std::string>> long_job = {
        {"", "<F2> Calc"}, {F2, "Esc - Exit"}, {Long_Tape_Then_P, Now_Printing}};
    std::vector<std::pair<std::string, std::string>> long_job_prompt = long_job;
    long_job_prompt.push_back({"", "Printer off-line:"});
    ZorbelOptions small = menu;
    small.rows = 23;   // 24 rows show the screen
    // The folder "ro" becomes an empty read-only file system for zorbel alone.
    const ZorbelOptions read_only = {
        .arguments = {"../example.mnu"},
        .wrapper = {"/usr/bin/unshare", "-m", "/bin/sh", "-c",
                    "mount -t tmpfs -o ro tmpfs ro && cd ro && exec \"$0\" \"$@\""}};
    return {
        {"the main menu", menu, {{"", "Printer Utilites"}}},
        {"a submenu", menu, {{"", "Printer Utilites"}, {Down + Down + "\r", "Select Network Printer"}}},
        {"the calculator", menu, {{"", "<F2> Calc"}, {F2, "Esc - Exit"}}},
        {"a date-mode prompt", menu,
         {{"", "<F2> Calc"}, {F2, "Esc - Exit"}, {"x", "Numeric Mode"}, {"+", "Date:"}}},
        {"the printer's critical-error prompt", printer,
         {{"", "<F2> Calc"}, {F2, "Esc - Exit"}, {"2+3=p", "Printer off-line:"}}},
        {"the usage text's key wait", {}, {{"", "<Press any key>"}}},
        {"the size notice", small, {{"", "Esc to leave."}}},
        {"the missing colour file's one-second notice", menu, {{"", No_Colours_Notice}},
         [](const WorkFolder& f) { fs::remove(f.path() / "ZORBEL.VID"); }, {"example.mnu"}, 100},
        // Where Enter has chosen job 4: a quit there must not run it.
        {"the history file's critical-error prompt (a private read-only tmpfs)", read_only,
         {{"", "Printer Utilites"}, {Choose_Job_4, "Diskette is write-protected:"}},
         [](const WorkFolder& f) { fs::create_directory(f.path() / "ro"); }, {"ZORBEL.VID", "example.mnu", "ro"}},
        // Printing: the printer's program and whatever it started must be gone too.
        {"a print job stalled on a FIFO never read", fifo, long_job, Plant_Unread_Fifo, Untouched_And(Printer_Fifo),
         500},
        {"a print job stalled on a printer program that never reads", program, long_job,
         Plant_Printer_Program(Never_Reads), Untouched_And(Printer_Program), 500},
        {"the printer prompt for a program that handed its input to a child and exited", program, long_job_prompt,
         Plant_Printer_Program(Hands_Over), Untouched_And(Printer_Program)},
        {"the end of a job, waiting for a printer program that read it and hangs", program,
         {{"", "<F2> Calc"}, {F2, "Esc - Exit"}, {"2+3=p", Now_Printing}}, Plant_Printer_Program(Reads_And_Hangs),
         Untouched_And(Printer_Program), 1000},
    };
}

// zorbel brought to the wait; false (with the reason added) when it did not get there.
bool Reach(ZorbelTerminal& t, const Wait& w) {
    for (const auto& [keys, text] : w.steps) {
        if (!keys.empty()) t.send(keys);
        if (!t.wait_text(text, 30000)) {
            ADD_FAILURE() << "never showed \"" << text << "\"\n" << t.screen();
            return false;
        }
    }
    t.settle(w.settle_ms);
    return true;
}


TEST(FaultMatrix, AQuitSignalAtEveryWaitEndsWith0AndWritesNothing) {
    struct Quit {
        std::string name;
        int signal;   // 0: Ctrl+C typed
    };
    const Quit quits[] = {{"Ctrl+C", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}};
    const std::string vid = Example_Vid();
    for (const Wait& w : Waits())
        for (const Quit& q : quits) {
            SCOPED_TRACE(q.name + " at " + w.name);
            WorkFolder folder;
            w.prepare(folder);
            ZorbelTerminal t(folder, w.options);
            if (!Reach(t, w)) continue;
            const std::int64_t sent = pty::now_us();
            if (q.signal == 0) t.send("\x03");
            else ::kill(t.process.pid, q.signal);
            Expect_Ended(t, 0);
            EXPECT_LT(pty::now_us() - sent, 1000000) << "ended at once";
            EXPECT_EQ(folder_names(folder.path()), w.left) << "no ZORBEL.HST, no temporary file";
            EXPECT_EQ(Processes_Left_In(folder.path()), std::vector<pid_t>{}) << "nothing left running";
            Kill_Processes_In(folder.path());
            if (folder.exists("ZORBEL.VID")) {
                EXPECT_EQ(folder.read("ZORBEL.VID"), vid);
            }
        }
}

// The pseudo-terminal's master closed: the terminal is gone, so its modes
// cannot be read back; the program must still end at once with 0.
TEST(FaultMatrix, TheTerminalGoneAtEveryWaitEndsWith0AndWritesNothing) {
    for (const Wait& w : Waits()) {
        SCOPED_TRACE(w.name);
        WorkFolder folder;
        w.prepare(folder);
        ZorbelTerminal t(folder, w.options);
        if (!Reach(t, w)) continue;
        const std::int64_t closed = pty::now_us();
        pty::close_terminal(t.process);
        ASSERT_TRUE(t.wait_exit(5000)) << "still running without a terminal";
        EXPECT_LT(pty::now_us() - closed, 2000000);
        ASSERT_TRUE(WIFEXITED(t.process.wait_status)) << "ended by signal " << WTERMSIG(t.process.wait_status);
        EXPECT_EQ(t.status(), 0);
        EXPECT_EQ(folder_names(folder.path()), w.left) << "no ZORBEL.HST, no temporary file";
        EXPECT_EQ(Processes_Left_In(folder.path()), std::vector<pid_t>{}) << "nothing left running";
        Kill_Processes_In(folder.path());
    }
}

// huepatch on ZORBEL.VID with one colour changed and saved, where the
// save must fail: its message, and the end with 0 after the siren.
void Expect_Save_Refused(ZorbelTerminal& t, const std::string& message) {
    ASSERT_TRUE(t.wait_text("Editing video file ZORBEL.VID"))
        << "huepatch did not start (a private tmpfs needs unshare and mount, as root)\n" << t.process.output;
    t.send("+" + Esc);
    ASSERT_TRUE(t.wait_text("Snow Checking")) << t.screen();
    t.send("\r");
    ASSERT_TRUE(t.wait_text(message)) << t.screen();
    ASSERT_TRUE(t.wait_exit(15000)) << t.screen();
    Expect_Ended(t, 0);
}

// ---- State files that are not plain files ---------------------------------------------

// What a row plants, and where: the folder, and a folder elsewhere for
// the target of a link.
using Plant = std::function<void(const WorkFolder& folder, const WorkFolder& elsewhere)>;

void Plant_Fifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno); }
void Plant_Link(const fs::path& path, const fs::path& target) {
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << std::strerror(errno);
}

// ZORBEL.HST planted as something else; then a job is chosen. Root reads
// a file of mode 000, so for that row zorbel runs as nobody (setpriv), the
// folder open to it and the file root's.
TEST(FaultMatrix, HistoryFileThatIsNotAPlainFile) {
    const std::string kept = "a file elsewhere, never written through\n";
    const std::vector<std::string> as_nobody = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    struct Case {
        std::string name;
        Plant plant;
        std::vector<std::string> wrapper;
        std::string message;            // due on the screen after the end
        bool history_written;           // else ZORBEL.HST stays what was planted
    };
    const Case cases[] = {
        {"a FIFO", [](const WorkFolder& f, const WorkFolder&) { Plant_Fifo(f.path() / "ZORBEL.HST"); }, {}, "", true},
        {"a directory",
         [](const WorkFolder& f, const WorkFolder&) { fs::create_directory(f.path() / "ZORBEL.HST"); }, {},
         History_Message, false},
        {"a link to a file elsewhere",
         [&](const WorkFolder& f, const WorkFolder& e) {
             e.write("target", kept);
             Plant_Link(f.path() / "ZORBEL.HST", e.path() / "target");
         },
         {}, "", true},
        {"a link to a file elsewhere in lower case",
         [&](const WorkFolder& f, const WorkFolder& e) {
             e.write("target", kept);
             Plant_Link(f.path() / "zorbel.hst", e.path() / "target");
         },
         {}, "", true},
        {"a link to a file not there yet",
         [](const WorkFolder& f, const WorkFolder& e) { Plant_Link(f.path() / "ZORBEL.HST", e.path() / "target"); },
         {}, "", true},
        {"unreadable (mode 000, zorbel as nobody)",
         [](const WorkFolder& f, const WorkFolder&) {
             f.write("ZORBEL.HST", History_Job_1);
             ASSERT_EQ(::chmod(f.path().c_str(), 0777), 0);
             ASSERT_EQ(::chmod((f.path() / "ZORBEL.HST").c_str(), 0), 0);
         },
         as_nobody, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder, elsewhere;
        c.plant(folder, elsewhere);
        const std::vector<std::string> elsewhere_before = folder_names(elsewhere.path());
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .wrapper = c.wrapper});
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << "zorbel did not start\n" << t.process.output;
        t.send(Choose_Job_4);
        Expect_Ended(t, 4);
        if (!c.message.empty()) {
            EXPECT_NE(t.screen().find(c.message), std::string::npos) << t.screen();
        } else {
            EXPECT_EQ(t.screen().find("Could not"), std::string::npos) << t.screen();
        }
        // Never written through: the folder elsewhere is as it was.
        EXPECT_EQ(folder_names(elsewhere.path()), elsewhere_before);
        if (elsewhere.exists("target")) {
            EXPECT_EQ(elsewhere.read("target"), kept);
        }
        const fs::path history = folder.path() / "ZORBEL.HST";
        if (c.history_written) {
            EXPECT_EQ(folder_names(folder.path()), (std::vector<std::string>{"ZORBEL.HST", "ZORBEL.VID", "example.mnu"}));
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(history))) << "a plain file in its place";
            EXPECT_EQ(folder.read("ZORBEL.HST"), History_Job_4);
            struct stat st {};
            ASSERT_EQ(::stat(history.c_str(), &st), 0);
            EXPECT_EQ(st.st_uid, c.wrapper.empty() ? 0u : 65534u) << "written by whom it ran as";
        } else {
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(history)));
            EXPECT_TRUE(fs::is_empty(history)) << "no temporary file inside";
            EXPECT_EQ(folder_names(folder.path()), (std::vector<std::string>{"ZORBEL.HST", "ZORBEL.VID", "example.mnu"}));
        }
    }
}

// ZORBEL.VID planted as something else. zorbel reads it only when it is a
// plain file (a link to one is read through, never written); huepatch
// refuses to write over anything else and says so.
TEST(FaultMatrix, VideoFileThatIsNotAPlainFile) {
    const std::string vid = Example_Vid();
    struct Case {
        std::string name;
        Plant plant;
        bool huepatch;
        std::string message;   // due on the screen; empty: no notice at all
    };
    const Plant fifo = [](const WorkFolder& f, const WorkFolder&) {
        fs::remove(f.path() / "ZORBEL.VID");
        Plant_Fifo(f.path() / "ZORBEL.VID");
    };
    const Plant directory = [](const WorkFolder& f, const WorkFolder&) {
        fs::remove(f.path() / "ZORBEL.VID");
        fs::create_directory(f.path() / "ZORBEL.VID");
    };
    const Plant link = [&](const WorkFolder& f, const WorkFolder& e) {
        e.write("target", vid);
        fs::remove(f.path() / "ZORBEL.VID");
        Plant_Link(f.path() / "ZORBEL.VID", e.path() / "target");
    };
    const Case cases[] = {
        {"zorbel, a FIFO", fifo, false, No_Colours_Notice},
        {"zorbel, a directory", directory, false, No_Colours_Notice},
        {"zorbel, a link to a file elsewhere", link, false, ""},
        {"huepatch, a FIFO", fifo, true, "Could not create Video File."},
        {"huepatch, a directory", directory, true, "Could not create Video File."},
        {"huepatch, a link to a file elsewhere", link, true, "Could not create Video File."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder, elsewhere;
        c.plant(folder, elsewhere);
        const auto kind = fs::symlink_status(folder.path() / "ZORBEL.VID").type();
        if (c.huepatch) {
            ZorbelTerminal t(folder, {.arguments = {"ZORBEL.VID"}, .program = HUEPATCH_PATH});
            Expect_Save_Refused(t, c.message);
        } else {
            ZorbelTerminal t(folder, {.arguments = {"example.mnu"}});
            ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
            if (c.message.empty()) {
                EXPECT_EQ(t.count_output("Could not"), 0u);
            } else {
                EXPECT_NE(t.process.output.find(c.message), std::string::npos) << "the notice on row 25";
            }
            t.send(Esc);
            Expect_Ended(t, 0);
        }
        EXPECT_EQ(fs::symlink_status(folder.path() / "ZORBEL.VID").type(), kind) << "left as it was";
        EXPECT_EQ(folder_names(folder.path()), Untouched) << "no temporary file";
        if (fs::is_directory(fs::symlink_status(folder.path() / "ZORBEL.VID"))) {
            EXPECT_TRUE(fs::is_empty(folder.path() / "ZORBEL.VID"));
        }
        if (elsewhere.exists("target")) {
            EXPECT_EQ(elsewhere.read("target"), vid);
        }
    }
}

// ---- A full file system ----------------------------------------------------------

// zorbel choosing a job, and huepatch saving, where no file can grow: by
// `ulimit -f 0` (EFBIG; SIGXFSZ must not kill), and in a private tmpfs
// filled to the last block (ENOSPC). In the tmpfs the shell lists what is
// left there after the program, since the mount ends with it.
TEST(FaultMatrix, AFullFileSystem) {
    const std::string vid = Example_Vid();
    const std::string tail = "; s=$?; echo \"LEFT:[$(ls -A | tr '\\n' ,)]\"; "
                             "cmp -s ZORBEL.VID ../ZORBEL.VID && echo VID-WHOLE; exit $s";
    const std::vector<std::string> in_ulimit = {"/bin/sh", "-c", "ulimit -f 0 && \"$0\" \"$@\"" + tail};
    const std::vector<std::string> in_tmpfs = {
        "/usr/bin/unshare", "-m", "/bin/sh", "-c",
        "mount -t tmpfs -o size=64k tmpfs full && cd full && cp ../ZORBEL.VID . && "
        "{ cat /dev/zero > fill 2>/dev/null; [ -s fill ]; } && \"$0\" \"$@\"" + tail};
    struct Case {
        std::string name;
        std::vector<std::string> wrapper;
        bool huepatch;
        std::string left;   // the folder's entries after, as the shell lists them
    };
    const Case cases[] = {
        {"zorbel, ulimit -f 0 (EFBIG)", in_ulimit, false, "LEFT:[ZORBEL.VID,example.mnu,full,]"},
        {"zorbel, a full tmpfs (ENOSPC)", in_tmpfs, false, "LEFT:[ZORBEL.VID,fill,]"},
        {"huepatch, ulimit -f 0 (EFBIG)", in_ulimit, true, "LEFT:[ZORBEL.VID,example.mnu,full,]"},
        {"huepatch, a full tmpfs (ENOSPC)", in_tmpfs, true, "LEFT:[ZORBEL.VID,fill,]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        fs::create_directory(folder.path() / "full");
        const bool tmpfs = c.wrapper == in_tmpfs;
        ZorbelOptions options = {.arguments = {tmpfs ? "../example.mnu" : "example.mnu"}, .wrapper = c.wrapper};
        if (c.huepatch) options = {.arguments = {"ZORBEL.VID"}, .program = HUEPATCH_PATH, .wrapper = c.wrapper};
        ZorbelTerminal t(folder, options);
        if (c.huepatch) {
            Expect_Save_Refused(t, "Could not create Video File.");
        } else {
            ASSERT_TRUE(t.wait_text("Printer Utilites"))
                << "zorbel did not start (a private tmpfs needs unshare and mount, as root)\n" << t.process.output;
            t.send(Choose_Job_4);
            Expect_Ended(t, 4);
            EXPECT_NE(t.screen().find(History_Message), std::string::npos) << t.screen();
        }
        EXPECT_NE(t.process.output.find(c.left), std::string::npos) << "no ZORBEL.HST, no temporary file\n"
                                                                   << t.process.output;
        if (tmpfs) {
            EXPECT_NE(t.process.output.find("VID-WHOLE"), std::string::npos) << "ZORBEL.VID untouched";
        }
        EXPECT_EQ(folder.read("ZORBEL.VID"), vid);
    }
}

// ---- The printer failing ---------------------------------------------------------

// Once the printer prompt is answered: the message due on row 25 until a
// key, or none at all; the calculator goes on, and Esc, Esc ends with 0.
void Expect_Answered_Then_Ended(ZorbelTerminal& t, const std::string& after) {
    if (!after.empty()) {
        ASSERT_TRUE(t.wait_for([&] { return t.row(25).find(after) != std::string::npos; }, 15000)) << t.screen();
        t.send(" ");
    } else {
        ASSERT_TRUE(t.wait_for([&] { return t.row(25).find("printing") == std::string::npos; }, 15000)) << t.screen();
        EXPECT_EQ(t.row(25).find("LPT1"), std::string::npos) << "dropped without a word\n" << t.screen();
    }
    t.send("C7+8=");
    ASSERT_TRUE(t.wait_text("15.00")) << "the calculator went on\n" << t.screen();
    t.send(Esc);
    ASSERT_TRUE(t.wait_for([&] { return t.screen().find("Esc - Exit") == std::string::npos; })) << t.screen();
    t.send(Esc);
    Expect_Ended(t, 0);
}

// A printer that takes nothing (/dev/full), answered each way at its
// prompt: the calculator goes on, and Esc, Esc ends with 0.
TEST(FaultMatrix, ThePrinterFailing) {
    struct Case {
        std::string answer, after;   // after: on row 25 once answered; empty: nothing
    };
    const std::string failed = "Failed to Write Output DEVICE LPT1, No space left on device";
    const Case cases[] = {
        {"s\r", ""},                     // Stop Print: dropped without a word
        {"i\r", failed},                 // Ignore error: the failure said
        {"\x1b[C\x1b[C\r", failed},      // Ignore error by the arrows
        {"\rs\r", ""},                   // Try again fails again; then Stop Print
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .env = {"ZORBEL_PRINTER=/dev/full"}});
        ASSERT_TRUE(t.wait_text("<F2> Calc")) << t.screen();
        t.send(F2);
        ASSERT_TRUE(t.wait_text("Esc - Exit")) << t.screen();
        t.send("2+3=p");
        ASSERT_TRUE(t.wait_text("Printer off-line:")) << t.screen();
        t.send(c.answer);
        ASSERT_TRUE(t.wait_for([&] { return t.row(25).find("Printer off-line:") == std::string::npos; }))
            << t.screen();
        t.settle(300);
        Expect_Answered_Then_Ended(t, c.after);
        EXPECT_EQ(folder_names(folder.path()), Untouched);
    }
}

// A printer that stops taking the job, answered at its prompt: after 5 s
// without progress the prompt comes (a tape over 64 KB fills any pipe);
// Try again starts over on a fresh open or a new program, the stalled one
// ended first; Stop Print drops the job; a file printer keeps whole jobs
// only. Each row: the message due, the calculator goes on, Esc, Esc ends
// with 0 and the modes given back, nothing else in the folder and nothing
// left running.
TEST(FaultMatrix, APrinterThatStopsTakingTheJob) {
    const std::string earlier = "an earlier job\r\n", other = "another program's line\n";
    const std::string border = "+----------------------+\r\n";
    const std::vector<std::string> file_limit = {"/bin/sh", "-c", "ulimit -S -f 8 && exec \"$0\" \"$@\""};
    const auto file_with_earlier_job = [&](const WorkFolder& f) { f.write("tape.txt", earlier); };
    const auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    using Folder_Step = std::function<void(const WorkFolder&)>;
    struct Case {
        std::string name, setting;
        Folder_Step prepare;
        std::vector<std::string> wrapper;
        std::string tape;
        std::vector<std::string> answers;   // one a prompt, in order
        std::string after;                  // on row 25 once answered; empty: nothing
        std::function<void(const WorkFolder&, ZorbelTerminal&)> at_last_prompt;
        Folder_Step check;                  // what the printer got
        std::string left;                   // the row's own entry in the folder
        bool stall = true;                  // the prompt comes 5 s after the job stopped moving
    };
    const std::string timed_out = "Failed to Write Output DEVICE LPT1, Connection timed out";
    const std::string program = "./" + Printer_Program, fifo = "./" + Printer_Fifo;
    // The second program says whether the first was still running when it started.
    const std::string logs_and_never_reads =
        "for p in $(cat pids 2>/dev/null); do kill -0 $p 2>/dev/null && echo \"$p alive\" >> report; done\n"
        "echo $$ >> pids\nexec sleep 60\n";
    const std::vector<Case> cases = {
        {"a FIFO never read, Stop Print", fifo, Plant_Unread_Fifo, {}, Long_Tape_Then_P, {"s\r"}, "", nullptr,
         nullptr, Printer_Fifo},
        {"a FIFO never read, Ignore error", fifo, Plant_Unread_Fifo, {}, Long_Tape_Then_P, {"i\r"}, timed_out,
         nullptr, nullptr, Printer_Fifo},
        {"a program that never reads, Try again, then Stop Print", program, Plant_Printer_Program(logs_and_never_reads),
         {}, Long_Tape_Then_P, {"\r", "s\r"}, "", nullptr,
         [](const WorkFolder& f) {
             const std::string pids = f.read("pids");
             EXPECT_EQ(std::count(pids.begin(), pids.end(), '\n'), 2) << "a new program";
             EXPECT_FALSE(f.exists("report")) << "the stalled one ended first: " << f.read("report");
             fs::remove(f.path() / "pids");
         },
         Printer_Program},
        {"a program that handed its input to a child and exited", program, Plant_Printer_Program(Hands_Over), {},
         Long_Tape_Then_P, {"s\r"}, "", nullptr, nullptr, Printer_Program},
        {"a program that read part of the job and hangs", program, Plant_Printer_Program(Reads_Part_And_Hangs), {},
         "2+3=p", {"s\r"}, "", nullptr, nullptr, Printer_Program},
        {"a file past the size limit, Stop Print: cut back", "tape.txt", file_with_earlier_job, file_limit,
         "1+" + std::string(200, 's') + "p", {"s\r"}, "", nullptr,
         [&](const WorkFolder& f) { EXPECT_EQ(f.read("tape.txt"), earlier) << "no partial job"; }, "tape.txt",
         false},
        {"a file past the size limit, appended meanwhile: left as it is", "tape.txt", file_with_earlier_job,
         file_limit, "1+" + std::string(200, 's') + "p", {"s\r"}, "",
         [&](const WorkFolder& f, ZorbelTerminal&) {
             std::ofstream(f.path() / "tape.txt", std::ios::binary | std::ios::app) << other;
         },
         [&](const WorkFolder& f) {
             const std::string tape = f.read("tape.txt");
             EXPECT_EQ(tape.substr(0, earlier.size() + 1 + border.size()), earlier + "\r" + border);
             EXPECT_EQ(tape.substr(tape.size() - other.size()), other);
             EXPECT_GT(tape.size(), earlier.size() + 4000) << "the partial job stays";
         },
         "tape.txt", false},
        {"a file past the size limit, the limit lifted, Try again: the whole job once", "tape.txt",
         file_with_earlier_job, file_limit, "1+" + std::string(200, 's') + "p", {"\r"}, "",
         [](const WorkFolder&, ZorbelTerminal& t) {
             const rlimit unlimited = {RLIM_INFINITY, RLIM_INFINITY};
             EXPECT_EQ(::prlimit(t.process.pid, RLIMIT_FSIZE, &unlimited, nullptr), 0) << std::strerror(errno);
         },
         [&](const WorkFolder& f) {
             const std::string tape = f.read("tape.txt");
             EXPECT_EQ(tape.substr(0, earlier.size() + 1 + border.size()), earlier + "\r" + border);
             EXPECT_EQ(count(tape, border), 2u) << "one job, whole: its two borders";
             EXPECT_EQ(tape.size(), earlier.size() + 1 + 26 * (2 + 1 + 2 * 200)) << "every line of the tape";
         },
         "tape.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        c.prepare(folder);
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .wrapper = c.wrapper,
                                  .env = {"ZORBEL_PRINTER=" + c.setting}});
        ASSERT_TRUE(t.wait_text("<F2> Calc")) << t.screen();
        t.send(F2);
        ASSERT_TRUE(t.wait_text("Esc - Exit")) << t.screen();
        t.send(c.tape);
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            if (c.stall) {
                ASSERT_TRUE(t.wait_text(Now_Printing, 30000)) << t.screen();
            }
            const std::int64_t printing = pty::now_us();
            ASSERT_TRUE(t.wait_for([&] { return t.row(25).find("Printer off-line:") != std::string::npos; }, 30000))
                << t.screen();
            if (c.stall) {
                EXPECT_GT(pty::now_us() - printing, 4000000) << "the prompt waits out 5 s without progress";
            }
            if (i + 1 == c.answers.size() && c.at_last_prompt) c.at_last_prompt(folder, t);
            t.send(c.answers[i]);
            ASSERT_TRUE(t.wait_for([&] { return t.row(25).find("Printer off-line:") == std::string::npos; }))
                << t.screen();
        }
        Expect_Answered_Then_Ended(t, c.after);
        if (c.check) c.check(folder);
        EXPECT_EQ(folder_names(folder.path()), Untouched_And(c.left));
        EXPECT_EQ(Processes_Left_In(folder.path()), std::vector<pid_t>{}) << "nothing left running";
        Kill_Processes_In(folder.path());
    }
}

// ---- Two at once ----------------------------------------------------------------

// Two zorbels in one folder choose jobs at the same moment: each ends with
// its own job's number, and ZORBEL.HST is whole, one of the two paths.
TEST(FaultMatrix, TwoInstancesInOneFolder) {
    struct Case {
        std::string name, keys_a, keys_b;
        int status_a, status_b;
    };
    const Case cases[] = {
        {"job 4 and job 1", Choose_Job_4, "\r", 4, 1},
        {"job 1 and job 4", "\r", Choose_Job_4, 1, 4},
        {"job 4 in both", Choose_Job_4, Choose_Job_4, 4, 4},
    };
    for (const Case& c : cases)
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(c.name + ", round " + std::to_string(round));
            WorkFolder folder;
            ZorbelTerminal a(folder, {.arguments = {"example.mnu"}});
            ZorbelTerminal b(folder, {.arguments = {"example.mnu"}});
            ASSERT_TRUE(a.wait_text("Printer Utilites")) << a.screen();
            ASSERT_TRUE(b.wait_text("Printer Utilites")) << b.screen();
            a.send(c.keys_a);
            b.send(c.keys_b);
            Expect_Ended(a, c.status_a);
            Expect_Ended(b, c.status_b);
            EXPECT_EQ(folder_names(folder.path()), (std::vector<std::string>{"ZORBEL.HST", "ZORBEL.VID", "example.mnu"}));
            const std::string history = folder.read("ZORBEL.HST");
            EXPECT_TRUE(history == History_Job_4 || history == History_Job_1) << "size " << history.size();
            if (c.status_a == c.status_b) {
                EXPECT_EQ(history, History_Job_4);
            }
            EXPECT_EQ(a.screen().find("Could not"), std::string::npos) << a.screen();
            EXPECT_EQ(b.screen().find("Could not"), std::string::npos) << b.screen();
        }
}

}  // namespace
