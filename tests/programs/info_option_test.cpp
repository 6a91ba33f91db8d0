// --help and --version of the built zorbel, started on a pseudo-terminal
// that is its controlling terminal and standard output: answered there
// before the terminal is taken over, so nothing is drawn.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/pty_process.h"
#include "pc/scripted/run_files.h"
#include "pc/scripted/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::string output;   // what reached the terminal, CR LF as "\n"
    int status = -1;      // exit status, -1 when it did not end normally
};

std::string without_cr(std::string text) {
    std::erase(text, '\r');
    return text;
}

class InfoOptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        work = pc::scripted::make_temp_folder("zorbel-info");
        ASSERT_FALSE(work.empty()) << "no temporary folder";
        fs::copy_file(fs::path(ZORBEL_SOURCE_DIR) / "examples" / "example.mnu", work / "--help");
        fs::copy_file(work / "--help", work / "-h");
    }
    void TearDown() override {
        if (!work.empty()) fs::remove_all(work);
    }

    // zorbel with these arguments; keys are sent once the screen shows ready.
    Outcome Zorbel(const std::vector<std::string>& arguments, const std::string& ready = "",
               const std::string& keys = "", const std::string& stdout_path = "") {
        pty::Options options;
        options.argv = {ZORBEL_PATH};
        options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
        options.env = {"TERM=xterm-256color", "LANG=C.UTF-8", "NO_COLOR="};
        options.cwd = work.string();
        options.stdout_path = stdout_path;
        pty::Process p;
        Outcome run;
        if (!pty::spawn(p, options)) {
            ADD_FAILURE() << "cannot start " << ZORBEL_PATH;
            return run;
        }
        if (!ready.empty()) {
            EXPECT_TRUE(pty::read_until(p, [&] { return p.output.find(ready) != std::string::npos; }, 10000))
                << ready << " never showed:\n" << p.output;
            pty::send(p, keys);
        }
        EXPECT_TRUE(pty::wait_exit(p, 10000)) << "still running:\n" << p.output;
        run.output = without_cr(p.output);
        if (WIFEXITED(p.wait_status)) run.status = WEXITSTATUS(p.wait_status);
        return run;
    }

    fs::path work;
};

TEST_F(InfoOptionTest, HelpAndVersionAreAnsweredWithoutTakingTheTerminal) {
    struct Case {
        std::vector<std::string> arguments;
        std::string first_line;
    };
    const std::string version_line = std::string("zorbel ") + ZORBEL_VERSION + "\n";
    const std::vector<Case> cases = {
        {{"--help"}, "Usage: zorbel MENU-FILE\n"},
        {{"-h"}, "Usage: zorbel MENU-FILE\n"},            // as --help
        {{"example.mnu", "-h"}, "Usage: zorbel MENU-FILE\n"},
        {{"--version"}, version_line},
        {{"example.mnu", "--version"}, version_line},   // anywhere on the line
        {{"--help", "--version"}, "Usage: zorbel MENU-FILE\n"},   // the first one counts
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.arguments) shown += a + " ";
        SCOPED_TRACE(shown);
        const Outcome run = Zorbel(c.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.output.starts_with(c.first_line)) << run.output;
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "drawn on:\n" << run.output;
    }
    const Outcome help = Zorbel({"--help"});
    EXPECT_NE(help.output.find("  -h, --help     display this help and exit\n"), std::string::npos);
    EXPECT_EQ(Zorbel({"-h"}).output, help.output);
    EXPECT_NE(help.output.find("      --version  output version information and exit\n"), std::string::npos);
}

TEST_F(InfoOptionTest, RedirectedAnswerGoesWholeToTheFile) {
    const Outcome on_terminal = Zorbel({"--help"});
    const fs::path file = work / "help.txt";
    const Outcome redirected = Zorbel({"--help"}, "", "", file.string());
    EXPECT_EQ(redirected.status, 0);
    EXPECT_EQ(redirected.output, "") << "nothing on the terminal";
    EXPECT_EQ(pc::scripted::file_bytes(file), on_terminal.output);
}

TEST_F(InfoOptionTest, AnAnswerThatCannotBeWrittenIsReportedWithStatusZero) {
    // Standard output is /dev/full; standard error is the terminal. Any
    // status but 0 would make a calling script run that job.
    const Outcome full = Zorbel({"--version"}, "", "", "/dev/full");
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.output, "zorbel: cannot write to standard output: No space left on device\n");
}

TEST_F(InfoOptionTest, AFileNamedHelpAndArgumentsAfterDashDashAreNoOptions) {
    // ./--help is a menu file: the menu is drawn, and Esc leaves it.
    const Outcome menu = Zorbel({"./--help"}, "WordPerfect", "\x1b");
    EXPECT_EQ(menu.status, 0);
    EXPECT_NE(menu.output.find('\x1b'), std::string::npos);
    const Outcome dash_h = Zorbel({"./-h"}, "WordPerfect", "\x1b");
    EXPECT_EQ(dash_h.status, 0);
    EXPECT_NE(dash_h.output.find('\x1b'), std::string::npos);
    // "--" ends the options: two arguments, so the usage text on the screen.
    const Outcome usage = Zorbel({"--", "--help"}, "Press any key", " ");
    EXPECT_EQ(usage.status, 0);
    EXPECT_NE(usage.output.find("Usage: Zorbel <MenuFile>"), std::string::npos) << usage.output;
    EXPECT_NE(usage.output.find('\x1b'), std::string::npos) << "the usage text is drawn on the screen";
}

}  // namespace
