// The printer device: a writable device first, else a pipe into lp found on
// PATH, else no printer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pc/terminal/printer.h"
#include "tests/temp_folder.h"

namespace {

using pc::terminal::Printer_Places;

std::string slurp(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);   // as the programs do
        dir = Make_Temp_Folder("zorbel-printer").string();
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
    ASSERT_TRUE(pc::terminal::printer_open_at({{dir + "/absent", device}, "lp"}));
    EXPECT_EQ(pc::terminal::printer_write_bytes("line 1\r\n"), 0);
    pc::terminal::printer_close_device();
    EXPECT_EQ(slurp(device), "line 1\r\n");
    EXPECT_EQ(slurp(dir + "/piped"), "");
}

TEST_F(PrinterTest, PipesIntoLpWhenNoDevice) {
    write_script("lp", "/bin/cat > " + dir + "/piped\necho 'request id is lp-1'\n");
    ::setenv("PATH", ("/nonexistent:" + dir).c_str(), 1);
    ASSERT_TRUE(pc::terminal::printer_open_at({{dir + "/absent"}, "lp"}));
    EXPECT_EQ(pc::terminal::printer_write_bytes(std::string(100000, 'x')), 0);
    pc::terminal::printer_close_device();   // waits for lp to finish
    EXPECT_TRUE(slurp(dir + "/piped") == std::string(100000, 'x')) << "the job did not arrive whole";
}

TEST_F(PrinterTest, NoDeviceAndNoLpIsNoPrinter) {
    ::setenv("PATH", dir.c_str(), 1);
    EXPECT_FALSE(pc::terminal::printer_open_at({{dir + "/absent"}, "lp"}));
    EXPECT_NE(pc::terminal::printer_write_bytes("x"), 0);
}

TEST_F(PrinterTest, LpThatGoesAwayFailsTheWrite) {
    write_script("lp", "exit 1\n");
    ::setenv("PATH", dir.c_str(), 1);
    ASSERT_TRUE(pc::terminal::printer_open_at({{}, "lp"}));
    int error = 0;
    // The pipe fills or breaks; either way the failure comes back, no hang.
    for (int i = 0; i < 100 && error == 0; ++i) {
        ::usleep(10000);
        error = pc::terminal::printer_write_bytes(std::string(4096, 'y'));
    }
    EXPECT_EQ(error, EPIPE);
}

}  // namespace
