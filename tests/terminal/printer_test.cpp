// The printer device: a writable device first, else a pipe into lp found on
// PATH, else no printer. A job through lp that lp did not take is a failure
// with lp's own first error line.
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/processes.h"
#include "pc/scripted/run_files.h"
#include "pc/scripted/temp_folder.h"
#include "pc/terminal/printer.h"

namespace {

using pc::scripted::file_bytes;
using pc::terminal::Printer_Places;

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);   // as the programs do
        dir = pc::scripted::make_temp_folder("zorbel-printer").string();
        ASSERT_FALSE(dir.empty()) << "no temporary folder";
        const char* path = std::getenv("PATH");
        old_path = path ? path : "";
    }
    void TearDown() override {
        pc::terminal::printer_close_device();
        ::setenv("PATH", old_path.c_str(), 1);
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    void write_script(const std::string& name, const std::string& body) {
        const std::string file = dir + "/" + name;
        std::ofstream(file) << "#!/bin/sh\n" << body;
        ::chmod(file.c_str(), 0755);
    }
    std::string dir, old_path;
};

TEST_F(PrinterTest, WritableDeviceComesFirst) {
    const std::string device = dir + "/lp0";
    std::ofstream(device).close();
    write_script("lp", "/bin/cat > " + dir + "/piped\n");
    ::setenv("PATH", dir.c_str(), 1);
    ASSERT_EQ(pc::terminal::printer_open_at({{dir + "/absent", device}, {"lp"}}), 0);
    EXPECT_EQ(pc::terminal::printer_write_bytes("line 1\r\n"), 0);
    EXPECT_EQ(pc::terminal::printer_close_device(), "");
    EXPECT_EQ(file_bytes(device), "line 1\r\n");
    EXPECT_EQ(file_bytes(dir + "/piped"), "");
}

TEST_F(PrinterTest, PipesIntoLpWhenNoDevice) {
    write_script("lp", "/bin/cat > " + dir + "/piped\necho 'request id is lp-1'\n");
    ::setenv("PATH", ("/nonexistent:" + dir).c_str(), 1);
    ASSERT_EQ(pc::terminal::printer_open_at({{dir + "/absent"}, {"lp"}}), 0);
    EXPECT_EQ(pc::terminal::printer_write_bytes(std::string(100000, 'x')), 0);
    EXPECT_EQ(pc::terminal::printer_close_device(), "");   // waits for lp to finish
    EXPECT_TRUE(file_bytes(dir + "/piped") == std::string(100000, 'x')) << "the job did not arrive whole";
}

TEST_F(PrinterTest, NoDeviceAndNoLpIsNoPrinter) {
    ::setenv("PATH", dir.c_str(), 1);
    EXPECT_EQ(pc::terminal::printer_open_at({{dir + "/absent"}, {"lp"}}), ENOENT);
    EXPECT_NE(pc::terminal::printer_write_bytes("x"), 0);
    EXPECT_EQ(pc::terminal::printer_close_device(), "");
}

// A device that is there but refuses us says so rather than "not found".
TEST_F(PrinterTest, DeviceThatRefusesGivesItsOwnError) {
    ::setenv("PATH", dir.c_str(), 1);
    EXPECT_EQ(pc::terminal::printer_open_at({{dir + "/absent", dir}, {"lp"}}), EISDIR);
}

TEST_F(PrinterTest, LpThatGoesAwayFailsTheWrite) {
    write_script("lp", "exit 1\n");
    ::setenv("PATH", dir.c_str(), 1);
    ASSERT_EQ(pc::terminal::printer_open_at({{}, {"lp"}}), 0);
    int error = 0;
    // The pipe fills or breaks; either way the failure comes back, no hang.
    for (int i = 0; i < 100 && error == 0; ++i) {
        ::usleep(10000);
        error = pc::terminal::printer_write_bytes(std::string(4096, 'y'));
    }
    EXPECT_EQ(error, EPIPE);
}

// Every way lp can leave a job untaken comes back as one printable line;
// lp's own words when it said any.
TEST_F(PrinterTest, FailedLpJobsSayWhy) {
    struct Case {
        std::string script, expected;
    };
    const Case cases[] = {
        {"echo 'lp: Error - No default destination.' >&2\necho second line >&2\nexit 1\n",
         "lp: Error - No default destination."},
        {"cat >/dev/null\nprintf '\\n  \\n\\033[2Jlp: \\303\\251chec\\n' >&2\nexit 2\n", "?[2Jlp: ??chec"},
        {"exit 3\n", "lp ended with status 3"},
        {"kill -9 $$\n", "lp was ended by signal 9"},
        {"exec sleep 30\n", "lp did not finish within 300 ms"},
        {"cat >/dev/null\necho 'request id is tape-1' \n", ""},
    };
    ::setenv("PATH", (dir + ":/usr/bin:/bin").c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        write_script("lp", c.script);
        ASSERT_EQ(pc::terminal::printer_open_at({{}, {"lp"}, 300}), 0);
        pc::terminal::printer_write_bytes("\r+---+\r\n");
        EXPECT_EQ(pc::terminal::printer_close_device(), c.expected);
    }
}

// The ZORBEL_PRINTER rule: empty is ignored; one word that names a file or
// device, or a path not there yet, receives the bytes; anything else is a
// command and its arguments split at blanks. A program is run, never
// written into.
TEST_F(PrinterTest, PrinterSettingRule) {
    write_script("print-it", "cat\n");
    std::ofstream(dir + "/tape.txt").close();
    using Strings = std::vector<std::string>;
    const Strings defaults_devices = Printer_Places{}.devices;
    struct Case {
        std::string value;
        Strings devices, command;
        bool create;
    };
    const std::vector<Case> cases = {
        {"", defaults_devices, {"lp"}, false},
        {"   ", defaults_devices, {"lp"}, false},
        {"/dev/null", {"/dev/null"}, {}, false},
        {dir + "/tape.txt", {dir + "/tape.txt"}, {}, false},
        {dir + "/new.txt", {dir + "/new.txt"}, {}, true},
        {dir, {dir}, {}, false},
        {"lpr", {}, {"lpr"}, false},
        {"lpr -P office", {}, {"lpr", "-P", "office"}, false},
        {"  lpr\t-P  office ", {}, {"lpr", "-P", "office"}, false},
        {dir + "/print-it", {}, {dir + "/print-it"}, false},
        {dir + "/tape.txt -o raw", {}, {dir + "/tape.txt", "-o", "raw"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.value + "'");
        const Printer_Places places = pc::terminal::printer_places_for(c.value.c_str());
        EXPECT_EQ(places.devices, c.devices);
        EXPECT_EQ(places.command, c.command);
        EXPECT_EQ(places.create, c.create);
    }
    const Printer_Places unset = pc::terminal::printer_places_for(nullptr);
    EXPECT_EQ(unset.devices, defaults_devices);
    EXPECT_EQ(unset.command, Strings{"lp"});
}

// A file receives one job after another, never truncated; a command gets
// its arguments.
TEST_F(PrinterTest, SettingsDeliverWhereTheyName) {
    const std::string file = dir + "/tape.txt";
    for (const char* job : {"first\r\n", "second\r\n"}) {
        ASSERT_EQ(pc::terminal::printer_open_at(pc::terminal::printer_places_for(file.c_str())), 0);
        EXPECT_EQ(pc::terminal::printer_write_bytes(job), 0);
        EXPECT_EQ(pc::terminal::printer_close_device(), "");
    }
    EXPECT_EQ(file_bytes(file), "first\r\nsecond\r\n");

    write_script("print-to", "[ \"$2\" = two ] && cat >> \"$1\"\n");
    ::setenv("PATH", (dir + ":/usr/bin:/bin").c_str(), 1);
    const std::string command = "print-to " + dir + "/by-command two";
    ASSERT_EQ(pc::terminal::printer_open_at(pc::terminal::printer_places_for(command.c_str())), 0);
    EXPECT_EQ(pc::terminal::printer_write_bytes("job"), 0);
    EXPECT_EQ(pc::terminal::printer_close_device(), "");
    EXPECT_EQ(file_bytes(dir + "/by-command"), "job");

    EXPECT_EQ(pc::terminal::printer_open_at(pc::terminal::printer_places_for("no-such-printer -x")), ENOENT);
}

// A cancelled job never reaches the spooler: lp is stopped before its
// input ends.
TEST_F(PrinterTest, CancelledJobIsNotHandedOver) {
    write_script("lp", "cat > " + dir + "/piped\nmv " + dir + "/piped " + dir + "/submitted\n");
    ::setenv("PATH", (dir + ":/usr/bin:/bin").c_str(), 1);
    ASSERT_EQ(pc::terminal::printer_open_at({{}, {"lp"}}), 0);
    EXPECT_EQ(pc::terminal::printer_write_bytes("half a job"), 0);
    pc::terminal::printer_cancel_device();
    EXPECT_FALSE(std::filesystem::exists(dir + "/submitted"));
    EXPECT_EQ(pc::terminal::printer_close_device(), "") << "nothing left open";
}

// A printer that stops taking the job never holds the program: the write
// comes back with ETIMEDOUT once nothing went for the stall time, and
// cancelling the job leaves none of the printer's processes running. The
// scripts run in run/, where the test finds them and their children.
TEST_F(PrinterTest, APrinterThatTakesNothingTimesOut) {
    const std::string run = dir + "/run";
    std::filesystem::create_directory(run);
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);   // never reads
    ASSERT_GE(reader, 0);
    write_script("sleeps", "cd " + run + " && exec sleep 60\n");
    write_script("hands-over", "cd " + run + " || exit 9\nexec 3<&0\nsleep 60 <&3 3<&- &\nexit 0\n");
    struct Case {
        std::string name;
        Printer_Places places;
    };
    const Case cases[] = {
        {"a FIFO never read", {{fifo}, {}, 5000, false, 500}},
        {"a program that never reads", {{}, {dir + "/sleeps"}, 5000, false, 500}},
        {"a program that hands its input to a child and exits", {{}, {dir + "/hands-over"}, 5000, false, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(pc::terminal::printer_open_at(c.places), 0);
        const auto start = std::chrono::steady_clock::now();
        int error = 0;
        for (int i = 0; i < 64 && error == 0; ++i) error = pc::terminal::printer_write_bytes(std::string(4096, 'x'));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(error, ETIMEDOUT);
        EXPECT_GE(took, std::chrono::milliseconds(450));
        EXPECT_LT(took, std::chrono::seconds(4)) << "wide margin over the 500 ms stall time";
        pc::terminal::printer_cancel_device();
        EXPECT_EQ(Processes_Left_In(run), std::vector<pid_t>{}) << "the printer's whole group ended";
    }
    ::close(reader);
    Kill_Processes_In(run);
}

// The job: size bytes of the alphabet over and over.
std::string Job_Of_Size(std::size_t size) {
    std::string job;
    for (std::size_t i = 0; i < size; ++i) job += static_cast<char>('a' + i % 26);
    return job;
}

// A printer that keeps taking the job is never failed, however long the
// whole job takes: taking bytes out of the pipe is progress, whether the
// pipe is full (no write goes in until the reader empties a whole page) or
// the job is all in it and its end waits for the reader. Each job arrives
// once and whole, within a stall time of 300 ms that each takes many times.
// Here a program, the job all in its pipe, its end waiting for the reader.
TEST_F(PrinterTest, AProgramThatKeepsReadingIsNeverFailed) {
    const std::string out = dir + "/out", job = Job_Of_Size(2000);
    ASSERT_EQ(pc::terminal::printer_open_at({{}, {SLOW_READER_PATH, "2000", out}, 300, false, 300}), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pc::terminal::printer_write_bytes(job), 0);
    EXPECT_EQ(pc::terminal::printer_close_device(), "");
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900)) << "the reader's own pace";
    EXPECT_TRUE(file_bytes(out) == job) << "the job did not arrive once and whole: " << file_bytes(out).size();
}

// A FIFO cut to one page, read at 8,000 bytes a second: the writes wait
// half a second each for a page to empty.
TEST_F(PrinterTest, AFifoThatKeepsBeingReadIsNeverFailed) {
    const std::string fifo = dir + "/fifo", job = Job_Of_Size(16000);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(::fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    ASSERT_EQ(pc::terminal::printer_open_at({{fifo}, {}, 300, false, 300}), 0);
    std::string got;
    std::thread reading([&] {
        char chunk[800];
        for (;;) {
            pollfd fd{reader, POLLIN, 0};
            ::poll(&fd, 1, 1000);
            const ssize_t n = ::read(reader, chunk, sizeof chunk);
            if (n == 0) return;
            if (n > 0) got.append(chunk, static_cast<std::size_t>(n));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    EXPECT_EQ(pc::terminal::printer_write_bytes(job), 0);
    EXPECT_EQ(pc::terminal::printer_close_device(), "");
    reading.join();
    ::close(reader);
    EXPECT_TRUE(got == job) << "the job did not arrive once and whole: " << got.size();
}

// A program that has taken the whole job is waited for as long as it runs:
// the stall time no longer holds once its pipe is empty, so the job is not
// failed (and then sent again) while the program finishes its work.
TEST_F(PrinterTest, AProgramThatTookTheWholeJobIsWaitedFor) {
    write_script("lp", "cat > " + dir + "/piped\nsleep 1\n");
    ASSERT_EQ(pc::terminal::printer_open_at({{}, {dir + "/lp"}, 300, false, 300}), 0);
    EXPECT_EQ(pc::terminal::printer_write_bytes("a job\r\n"), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pc::terminal::printer_close_device(), "");
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900)) << "until it ended";
    EXPECT_EQ(file_bytes(dir + "/piped"), "a job\r\n");
}

// Every ending that does not deliver the job ends the printer program's
// whole process group, its children included: a timeout at the job's
// end (a program that stopped reading part way), a program that failed,
// and a cancel.
TEST_F(PrinterTest, AnUndeliveredJobEndsThePrintersWholeGroup) {
    const std::string run = dir + "/run";
    std::filesystem::create_directory(run);
    struct Case {
        std::string script, expected;
        bool cancel;
    };
    const Case cases[] = {
        {"dd bs=1 count=3 of=/dev/null 2>/dev/null; sleep 60\n", "lp did not finish within 300 ms", false},
        {"sleep 60 & cat >/dev/null; exit 3\n", "lp ended with status 3", false},
        {"sleep 60 & cat >/dev/null\n", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        write_script("lp", "cd " + run + " || exit 9\n" + c.script);
        ASSERT_EQ(pc::terminal::printer_open_at({{}, {dir + "/lp"}, 300}), 0);
        EXPECT_EQ(pc::terminal::printer_write_bytes("a job\r\n"), 0);
        if (c.cancel) {
            ::usleep(200000);   // the child started
            pc::terminal::printer_cancel_device();
        } else {
            EXPECT_EQ(pc::terminal::printer_close_device(), c.expected);
        }
        EXPECT_EQ(Processes_Left_In(run), std::vector<pid_t>{}) << "nothing of the job left running";
    }
    Kill_Processes_In(run);
}

// A regular file as printer gets whole jobs or nothing: a job that is
// cancelled is cut back off the file, unless another program appended
// meanwhile; a job that completes stays.
TEST_F(PrinterTest, AFileGetsWholeJobsOrNothing) {
    const std::string file = dir + "/tape.txt";
    const std::string earlier = "an earlier job\r\n", job = std::string(10000, 'j'), other = "another program\n";
    struct Case {
        std::string name;
        bool append_meanwhile, cancel;
        std::string expected;
    };
    const Case cases[] = {
        {"cancelled", false, true, earlier},
        {"cancelled after another program appended", true, true, earlier + job + other},
        {"completed", false, false, earlier + job},
        {"completed after another program appended", true, false, earlier + job + other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << earlier;
        ASSERT_EQ(pc::terminal::printer_open_at(pc::terminal::printer_places_for(file.c_str())), 0);
        EXPECT_EQ(pc::terminal::printer_write_bytes(job), 0);
        if (c.append_meanwhile) std::ofstream(file, std::ios::binary | std::ios::app) << other;
        if (c.cancel) pc::terminal::printer_cancel_device();
        else EXPECT_EQ(pc::terminal::printer_close_device(), "");
        EXPECT_EQ(file_bytes(file), c.expected);
    }
}

// In a sticky folder anyone may write, a printer path that is a link is
// followed only when it belongs to the user or to the folder's owner;
// elsewhere links are followed. The test runs as root and makes links of
// nobody's (65534).
TEST_F(PrinterTest, LinksInAStickyFolderAreFollowedOnlyWhenTrusted) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make links of another user's";
    constexpr uid_t nobody = 65534;
    const std::string shared = dir + "/shared", plain = dir + "/plain", target = dir + "/target";
    std::filesystem::create_directory(shared);
    std::filesystem::create_directory(plain);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(plain.c_str(), 0777), 0);
    write_script("a-program", "cat > " + dir + "/ran\n");
    struct Case {
        std::string name, folder;
        uid_t folder_owner, link_owner;
        std::string link_to;   // empty: the target file
        int expected;
    };
    const Case cases[] = {
        {"the user's own link", shared, 0, 0, "", 0},
        {"another user's link", shared, 0, nobody, "", EACCES},
        {"another user's dangling link", shared, 0, nobody, dir + "/made", EACCES},
        {"another user's link to a program", shared, 0, nobody, dir + "/a-program", EACCES},
        {"the folder owner's link", shared, nobody, nobody, "", 0},
        {"another user's link outside a sticky folder", plain, 0, nobody, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(target, std::ios::trunc) << "kept\n";
        const std::string link = c.folder + "/tape.txt";
        std::filesystem::remove(link);
        ASSERT_EQ(::chown(c.folder.c_str(), c.folder_owner, 0), 0);
        ASSERT_EQ(::symlink((c.link_to.empty() ? target : c.link_to).c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.link_owner, 0), 0);
        const int opened = pc::terminal::printer_open_at(pc::terminal::printer_places_for(link.c_str()));
        EXPECT_EQ(opened, c.expected) << std::strerror(opened);
        if (opened == 0) {
            EXPECT_EQ(pc::terminal::printer_write_bytes("job\r\n"), 0);
            EXPECT_EQ(pc::terminal::printer_close_device(), "");
            EXPECT_EQ(file_bytes(target), "kept\njob\r\n");
        } else {
            EXPECT_EQ(file_bytes(target), "kept\n");
        }
        EXPECT_FALSE(std::filesystem::exists(dir + "/made")) << "a planted dangling link creates nothing";
        EXPECT_FALSE(std::filesystem::exists(dir + "/ran")) << "a planted link to a program runs nothing";
    }
}

}  // namespace
