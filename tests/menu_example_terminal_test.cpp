// The example loop on a real pseudo-terminal: examples/run-menu.sh starts
// the built zorbel under tmux, which is the terminal emulator and the oracle.
// The script sits in a folder of its own, as installed, and runs in the
// state folder (XDG_STATE_HOME/zorbel/example), never writing beside itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "pc/scripted/run_files.h"
#include "pc/scripted/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Output of a shell command.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

class ExampleLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        zorbel = ZORBEL_PATH;
        ASSERT_TRUE(fs::exists(zorbel)) << zorbel << " is not built";
        ASSERT_FALSE(Shell("command -v tmux").empty())
            << "tmux is not installed (tools/install-deps installs it)";
        work = pc::scripted::make_temp_folder("zorbel-loop");
        ASSERT_FALSE(work.empty()) << "no temporary folder";
        const fs::path examples = fs::path(ZORBEL_SOURCE_DIR) / "examples";
        fs::create_directory(work / "installed");
        for (const char* name : {"run-menu.sh", "example.mnu", "ZORBEL.VID"})
            fs::copy_file(examples / name, work / "installed" / name);
        run = work / "state" / "zorbel" / "example";
        socket = "zorbel-loop-" + std::to_string(::getpid());
    }
    void TearDown() override {
        if (!socket.empty()) Tmux("kill-server");
        if (!work.empty()) fs::remove_all(work);
    }

    std::string Tmux(const std::string& arguments) {
        return Shell("tmux -L " + socket + " -f /dev/null " + arguments + " 2>/dev/null");
    }
    std::string Screen() { return Tmux("capture-pane -p -t loop"); }
    // Waits until the screen shows the text; false after ten seconds.
    bool Wait_For(const std::string& text) {
        for (int i = 0; i < 500; ++i) {
            if (Screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void Keys(const std::string& keys) {
        Tmux("send-keys -t loop " + keys);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // The escape sequences and cells just before the text on the screen.
    std::string Colours_Before(const std::string& text) {
        const std::string screen = Tmux("capture-pane -e -p -t loop");
        const std::size_t at = screen.find(text);
        if (at == std::string::npos) return "";
        const std::size_t from = at > 40 ? at - 40 : 0;
        return screen.substr(from, at - from);
    }
    std::string History_File() {
        return pc::scripted::file_bytes(run / "ZORBEL.HST");
    }

    fs::path zorbel, work, run;
    std::string socket;
};

TEST_F(ExampleLoopTest, JobFourAndBackToTheSameLine) {
    Tmux("new-session -d -s loop -x 80 -y 25 \"env TERM=xterm-256color LANG=C.UTF-8 ZORBEL='" +
         zorbel.string() + "' XDG_STATE_HOME='" + (work / "state").string() + "' '" +
         (work / "installed" / "run-menu.sh").string() + "'; echo LOOP-ENDED; sleep 60\"");
    ASSERT_TRUE(Wait_For("Printer Utilites")) << Screen();
    EXPECT_TRUE(fs::exists(run / "example.mnu"));
    EXPECT_TRUE(fs::exists(run / "ZORBEL.VID"));
    EXPECT_NE(Screen().find("<Enter> Select"), std::string::npos) << Screen();
    Keys("Down Down Enter");
    ASSERT_TRUE(Wait_For("Select Network Printer")) << Screen();
    Keys("Down Enter");
    ASSERT_TRUE(Wait_For("Job 4: Select Network Printer")) << Screen();
    EXPECT_EQ(History_File(), std::string("\x02\x00\x03\x00", 4) + std::string(76, '\0'));

    // The next start walks back into Sub1 by itself, over the cascaded MAIN.
    Keys("Enter");
    ASSERT_TRUE(Wait_For("Sub1")) << Screen();
    const std::string sub1 = Screen();
    EXPECT_NE(sub1.find("Select Network Printer"), std::string::npos) << sub1;
    EXPECT_NE(sub1.find("Printe"), std::string::npos) << "MAIN behind it\n" << sub1;
    EXPECT_FALSE(fs::exists(run / "ZORBEL.HST")) << "read and deleted by the replay";
    // Line 2 has the highlight (Reverse: magenta background), line 1 not.
    EXPECT_NE(Colours_Before("Select Network Printer").find("45"), std::string::npos);
    EXPECT_EQ(Colours_Before("Set Font").find("45"), std::string::npos);
    // Enter on the highlighted line is job 4 again.
    Keys("Enter");
    ASSERT_TRUE(Wait_For("Job 4: Select Network Printer")) << Screen();
    Keys("Enter");
    ASSERT_TRUE(Wait_For("Sub1")) << Screen();
    Keys("Escape");
    Keys("Escape");
    ASSERT_TRUE(Wait_For("LOOP-ENDED")) << Screen();
    EXPECT_FALSE(fs::exists(run / "ZORBEL.HST"));
    const std::string end = Tmux("capture-pane -p -J -t loop");
    EXPECT_NE(end.find("The example menu ran in " + run.string()), std::string::npos) << "it says where it ran\n" << end;
    std::size_t beside = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(work / "installed")) ++beside;
    EXPECT_EQ(beside, 3u) << "nothing written beside the script";
}

}  // namespace
