// The emulated PC's shared services on the headless backend: files, the
// clock, teletype output.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/scripted/run_files.h"
#include "pc/scripted/scripted.h"
#include "pc/scripted/temp_folder.h"

namespace {

using pc::scripted::file_bytes;

// Runs the pc services on the scripted backend, where a test sets the clock, keys and printer
// beforehand and reads the screen, captured output and print jobs back afterwards. SetUp begins a
// fresh run before each test of this fixture; a test that needs other options calls start again,
// which replaces that run. Files are real ones: start makes a temporary folder and moves into it,
// so the relative names used here stay apart from those of earlier runs. The last test checks the
// life of that folder itself.
class PcTest : public ::testing::Test {
protected:
    void SetUp() override { pc::scripted::start(); }
};

TEST_F(PcTest, NamesAreNotCaseSignificant) {
    std::ofstream("ZORBEL.HST") << "x";
    EXPECT_TRUE(pc::file_exists("Zorbel.Hst"));
    EXPECT_EQ(pc::resolve_name("zorbel.hst"), "ZORBEL.HST");
    std::string data;
    EXPECT_EQ(pc::read_file("zorbel.HST", data, 100, true), pc::File_Result::Ok);
    EXPECT_EQ(data, "x");
    EXPECT_EQ(pc::write_file_atomic("Zorbel.hst", "new"), pc::File_Result::Ok);
    // Read under the first spelling: had the write made a second file named Zorbel.hst, this one
    // would still hold "x".
    EXPECT_EQ(file_bytes("ZORBEL.HST"), "new");
    EXPECT_TRUE(pc::delete_file("zorbel.hst"));
    EXPECT_FALSE(pc::file_exists("ZORBEL.HST"));
}

TEST_F(PcTest, AtomicWriteReplacesAPlantedLinkNotItsTarget) {
    std::ofstream("victim") << "keep";
    ASSERT_EQ(::symlink("victim", "state.hst"), 0);
    EXPECT_EQ(pc::write_file_atomic("state.hst", "data"), pc::File_Result::Ok);
    EXPECT_EQ(file_bytes("victim"), "keep");
    EXPECT_EQ(file_bytes("state.hst"), "data");
    struct stat st {};
    // lstat looks at the name itself. stat would follow a surviving link to the victim and report
    // a regular file either way.
    ASSERT_EQ(::lstat("state.hst", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(PcTest, FailedWriteLeavesTheOldFileWhole) {
    std::ofstream("keep.hst") << "old contents";
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    std::ofstream("sub/file") << "old";
    // This takes the write bit from the folder, not from the file: an overwrite in place could
    // still succeed, but no new file can be made beside the old one to replace it.
    ASSERT_EQ(::chmod("sub", 0555), 0);
    if (::geteuid() != 0) {   // root writes anywhere
        EXPECT_NE(pc::write_file_atomic("sub/file", "new"), pc::File_Result::Ok);
        EXPECT_EQ(file_bytes("sub/file"), "old");
    }
    ::chmod("sub", 0755);
    EXPECT_EQ(pc::write_file_atomic("sub", "x"), pc::File_Result::Is_Directory);
}

TEST_F(PcTest, ReadRefusesWhatIsNotAFile) {
    std::string data;
    ASSERT_EQ(::mkdir("menu.dir", 0755), 0);
    EXPECT_EQ(pc::read_file("menu.dir", data, 100, false), pc::File_Result::Is_Directory);
    ASSERT_EQ(::mkfifo("state.fifo", 0644), 0);
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so the
    // refusal must come without such a wait.
    EXPECT_EQ(pc::read_file("state.fifo", data, 100, true), pc::File_Result::Not_Regular);
    EXPECT_EQ(pc::read_file("absent", data, 100, false), pc::File_Result::Not_Found);
    std::ofstream("big") << std::string(1000, 'b');
    // One byte over the limit refuses the whole read and leaves data empty, while read_file_head
    // below cuts the same file to its first 10 bytes.
    EXPECT_EQ(pc::read_file("big", data, 999, false), pc::File_Result::Too_Large);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(pc::read_file_head("big", data, 10, true), pc::File_Result::Ok);
    EXPECT_EQ(data, std::string(10, 'b'));
}

TEST_F(PcTest, TicksAndDateFollowTheVirtualClock) {
    pc::scripted::set_local_time(2000, 1, 1, 0, 0, 0);
    EXPECT_EQ(pc::ticks(), 0u);
    pc::LocalTime t = pc::local_time();
    EXPECT_EQ(t.year, 2000);
    EXPECT_EQ(t.weekday, 6);   // a Saturday
    // The last argument counts hundredths: 99 of them put the clock 10 ms before midnight, so the
    // 20 ms step below ends 10 ms into the 17th.
    pc::scripted::set_local_time(2026, 12, 16, 23, 59, 59, 99);
    EXPECT_LT(pc::ticks(), pc::kTicksPerDay);
    // At about 18.2 ticks a second, the day's last second lies within its last 20 ticks.
    EXPECT_GT(pc::ticks(), pc::kTicksPerDay - 20);
    pc::scripted::advance_ms(20);
    EXPECT_LT(pc::ticks(), 2u);   // wrapped at midnight
    t = pc::local_time();
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 17);
    // One minute is 1092 ticks, as the BIOS counts them.
    pc::scripted::set_local_time(2026, 12, 16, 10, 0, 0);
    const std::uint32_t ten = pc::ticks();
    pc::scripted::advance_ms(60000);
    // 60 seconds at about 18.2065 ticks each make 1092.4, of which the whole ticks count.
    EXPECT_EQ(pc::ticks() - ten, 1092u);
}

TEST_F(PcTest, TeletypeOutputWhenStdoutIsTheScreen) {
    pc::scripted::Options o;
    o.stdout_is_screen = true;
    pc::scripted::start(o);
    // set_cursor counts from 0 and text_at from 1, so this is column 1 of row 24, and the second
    // line of output lands on the bottom row.
    pc::set_cursor(0, 23);
    pc::write_stdout("ab\r\ncd");
    EXPECT_EQ(pc::scripted::text_at(1, 24, 2), "ab");
    EXPECT_EQ(pc::scripted::text_at(1, 25, 2), "cd");
    pc::write_stdout("\r\nef");   // the last line scrolls up
    EXPECT_EQ(pc::scripted::text_at(1, 23, 2), "ab");
    EXPECT_EQ(pc::scripted::text_at(1, 24, 2), "cd");
    EXPECT_EQ(pc::scripted::text_at(1, 25, 2), "ef");
    EXPECT_EQ(pc::scripted::text_at(1, 1, 2), "  ");
    // A C text-mode stream: "\n" alone starts the next line at column 1.
    pc::set_cursor(10, 0);
    pc::write_stdout("gh\nij");
    EXPECT_EQ(pc::scripted::text_at(11, 1, 2), "gh");
    EXPECT_EQ(pc::scripted::text_at(1, 2, 2), "ij");
}

TEST_F(PcTest, StdoutIsCapturedWhenRedirected) {
    pc::write_stdout("hello\n");
    EXPECT_EQ(pc::scripted::captured_stdout(), "hello\n");
    EXPECT_EQ(pc::scripted::text_at(1, 1, 5), "     ");
}

}  // namespace

namespace {

// A loop that sleeps between key tests never waits in the key test itself;
// with no key left it must still end rather than spin forever.
TEST_F(PcTest, PollingWithNoKeyLeftEndsTheRun) {
    // Five seconds of idle time and no key: the loop can only return 1, so the status 0 below
    // shows that run itself broke it off.
    pc::scripted::push_idle(5000);
    int status = pc::scripted::run([] {
        std::uint16_t word = 0;
        for (;;) {
            pc::sleep_ms(200);
            if (pc::key_test(word)) return 1;
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(pc::scripted::exhausted());
    // The limit is 3606 virtual seconds, which is 18030 sleeps of 200 ms.
    EXPECT_LE(pc::scripted::now_us(), 3606LL * 1000000);
}

}  // namespace

namespace {

TEST_F(PcTest, PrinterBytesAreCapturedAndFailuresReported) {
    ASSERT_EQ(pc::printer_open(), 0);
    EXPECT_EQ(pc::printer_write("tape\r\n"), 0);
    pc::scripted::set_printer_error(EIO);
    EXPECT_EQ(pc::printer_write("lost"), EIO);
    // An empty string means the job went through. The failed write does not spoil the job: it
    // prints what was accepted before, without "lost".
    EXPECT_EQ(pc::printer_close(), "");
    EXPECT_EQ(pc::scripted::printed(), "tape\r\n");
    EXPECT_NE(pc::printer_write("after the job"), 0) << "a closed printer takes nothing";

    pc::scripted::set_printer_error(0);
    ASSERT_EQ(pc::printer_open(), 0);
    EXPECT_EQ(pc::printer_write("second"), 0);
    // Set before the close, because the close hands the job over and returns its error text. The
    // failed job is still recorded in print_jobs.
    pc::scripted::fail_next_print_job("lp: Error - no default destination");
    EXPECT_EQ(pc::printer_close(), "lp: Error - no default destination");
    EXPECT_EQ(pc::scripted::print_jobs(), (std::vector<std::string>{"tape\r\n", "second"}));

    pc::scripted::Options no_printer;
    no_printer.printer = false;
    pc::scripted::start(no_printer);
    EXPECT_EQ(pc::printer_open(), ENOENT);
    EXPECT_NE(pc::printer_write("x"), 0);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> folders_in(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) out.push_back(e.path());
    return out;
}

// Each run's folder lies under TMPDIR and goes, with whatever the test left
// in it, when the next run makes its own and when the process ends.
TEST(ScriptedRunFolder, LiesUnderTmpdirAndGoesWithTheNextRunAndAtExit) {
    const char* old = std::getenv("TMPDIR");
    // Copied at once, since the setenv below may invalidate the pointer from getenv. An unset and
    // an empty TMPDIR both become "", and both end as unset.
    const std::string old_tmpdir = old ? old : "";
    const fs::path made = pc::scripted::make_temp_folder("zorbel-tmpdir");
    ASSERT_FALSE(made.empty());
    // current_path gives a path with links resolved, so the folder must be resolved too or the
    // comparison of parents fails where the temporary directory is reached through a link.
    const fs::path tmpdir = fs::canonical(made);
    ::setenv("TMPDIR", tmpdir.c_str(), 1);

    pc::scripted::start();
    const fs::path first = fs::current_path();
    EXPECT_EQ(first.parent_path(), tmpdir);
    std::ofstream("ZORBEL.HST") << "x";
    // A folder without its write bit and a file with no permissions at all must not stop the
    // removal.
    ASSERT_EQ(::mkdir("sub", 0555), 0);
    std::ofstream("locked") << "y";
    ::chmod("locked", 0);

    pc::scripted::start({.own_directory = false});
    EXPECT_EQ(fs::current_path(), first) << "a run without its own folder stays";
    pc::scripted::start();
    const fs::path second = fs::current_path();
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(folders_in(tmpdir), std::vector<fs::path>{second});

    // A child process makes its own run folder and ends: its folder goes,
    // the parent's stays.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pc::scripted::start();
        std::ofstream("ZORBEL.HST") << "child";
        // std::exit runs the exit handlers that remove the child's folder, which _exit would skip,
        // and keeps the child from running on into the parent's checks. The status carries the
        // child's result, since a failed EXPECT there would not reach the parent.
        std::exit(fs::current_path().parent_path() == tmpdir ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(folders_in(tmpdir), std::vector<fs::path>{second});

    if (old_tmpdir.empty())
        ::unsetenv("TMPDIR");
    else
        ::setenv("TMPDIR", old_tmpdir.c_str(), 1);
    // TMPDIR is restored first, so the new folder lies outside tmpdir and the process has left it
    // before remove_all deletes it.
    pc::scripted::start();
    EXPECT_FALSE(fs::exists(second));
    fs::remove_all(tmpdir);
}

}  // namespace
