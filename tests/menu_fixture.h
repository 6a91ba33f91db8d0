// A fresh emulated PC in an empty directory, for runs of the menu program.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "menu/zorbel.h"
#include "pc/scripted/run_files.h"
#include "pc/scripted/scripted.h"

// The example of the usage text.
inline constexpr std::string_view Example_Menu =
    "@$MAIN:Blue\r\n1:WordPerfect\r\n2:Lotus 1-2-3\r\nSub1:Printer Utilites\r\n"
    "Sub2:Disk Utilities\r\n\r\n@$Sub1:Red\r\n3:Set Font\r\n4:Select Network Printer\r\n"
    "\r\n@$Sub2:Black\r\n5:Format\r\n6:Copy\r\n";

class MenuTest : public ::testing::Test {
protected:
    // No colour file of the machine's or the user's decides a run: the
    // folders zorbel looks in after the current one are the run's own.
    void SetUp() override {
        pc::scripted::start();
        const std::string here = std::filesystem::current_path().string();
        ::setenv("XDG_CONFIG_HOME", (here + "/config-home").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (here + "/config-dirs").c_str(), 1);
    }

    static void Write_File(const std::string& name, std::string_view bytes) { pc::scripted::write_file(name, bytes); }
    static std::string Read_File(const std::string& name) { return pc::scripted::file_bytes(name); }
    static bool Exists(const std::string& name) { return pc::scripted::read_file(name).has_value(); }

    // Runs zorbel with these arguments after the program name.
    static int Run(const std::vector<std::string>& arguments) {
        return pc::scripted::run_main(Zorbel_Main, "zorbel", arguments);
    }
    // Runs zorbel on a menu file of these bytes.
    static int Run_Menu(std::string_view menu) {
        Write_File("menu.mnu", menu);
        return Run({"menu.mnu"});
    }
};
