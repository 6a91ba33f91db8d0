// A disk that fails a file, on a real terminal: zorbel in a folder on a
// read-only file system (a private mount, gone with the program) cannot
// write ZORBEL.HST when a job is chosen, and asks on row 25.
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/terminal/zorbel_fixture.h"

namespace {

// Down, Down, Enter into Sub1, Down, Enter on "Select Network Printer" (job 4).
constexpr std::string_view Choose_Job_4 = "\x1b[B\x1b[B\r\x1b[B\r";

ZorbelOptions On_A_Read_Only_Disk() {
    ZorbelOptions options;
    // The folder "ro" becomes an empty read-only file system for zorbel alone.
    options.wrapper = {"/usr/bin/unshare", "-m", "/bin/sh", "-c", "mount -t tmpfs -o ro tmpfs ro && cd ro && exec \"$0\" \"$@\""};
    options.arguments = {"../example.mnu"};
    return options;
}

TEST(CriticalTerminal, HistoryOnAReadOnlyDisk) {
    struct Case {
        std::string name, answer;
        int status;
        std::string said;   // on the screen after the end
    };
    const Case cases[] = {
        {"Exit to DOS: status 0", "e\r", 0, ""},
        {"Ignore error: the job's number, and why there is no history", "i\r", 4,
         "Could not write the history file ZORBEL.HST."},
        {"Try again fails again; then Exit to DOS", "\r\x1b[C\r", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        std::filesystem::create_directory(folder.path() / "ro");
        ZorbelTerminal t(folder, On_A_Read_Only_Disk());
        ASSERT_TRUE(t.wait_text("WordPerfect")) << "zorbel did not start on a private read-only mount "
                                                   "(needs unshare and mount, as root)\n"
                                                << t.process.output;
        t.send(Choose_Job_4);
        ASSERT_TRUE(t.wait_text("Diskette is write-protected:")) << t.screen();
        EXPECT_EQ(t.row(25).substr(38), "Try again" + std::string(6, ' ') + "Exit to DOS" + std::string(4, ' ') +
                                            "Ignore error")
            << t.screen();
        t.send(c.answer);
        ASSERT_TRUE(t.wait_exit()) << t.screen();
        EXPECT_TRUE(WIFEXITED(t.process.wait_status)) << "ended by signal " << WTERMSIG(t.process.wait_status);
        EXPECT_EQ(t.status(), c.status);
        if (!c.said.empty()) {
            EXPECT_NE(t.screen().find(c.said), std::string::npos) << t.screen();
        } else {
            // Ended where it stood, the shell's prompt below the screen.
            EXPECT_NE(t.screen().find("Select Network Printer"), std::string::npos) << t.screen();
            EXPECT_EQ(t.row(25).find("Diskette"), std::string::npos) << "row 25 given back\n" << t.screen();
        }
    }
}

}  // namespace
