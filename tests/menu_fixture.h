// A fresh emulated PC in an empty directory, for runs of the menu program.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "menu/zorbel.h"
#include "pc/scripted/scripted.h"

// The example of the usage text.
inline constexpr std::string_view Example_Menu =
    "@$MAIN:Blue\r\n1:WordPerfect\r\n2:Lotus 1-2-3\r\nSub1:Printer Utilites\r\n"
    "Sub2:Disk Utilities\r\n\r\n@$Sub1:Red\r\n3:Set Font\r\n4:Select Network Printer\r\n"
    "\r\n@$Sub2:Black\r\n5:Format\r\n6:Copy\r\n";

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { pc::scripted::start(); }

    static void Write_File(const std::string& name, std::string_view bytes) {
        std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read_File(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static bool Exists(const std::string& name) { return std::ifstream(name).good(); }

    // Runs zorbel with these arguments after the program name.
    static int Run(std::vector<std::string> arguments) {
        std::vector<const char*> argv{"zorbel"};
        for (const std::string& a : arguments) argv.push_back(a.c_str());
        return pc::scripted::run(
            [&] { return Zorbel_Main(static_cast<int>(argv.size()), argv.data()); });
    }
    // Runs zorbel on a menu file of these bytes.
    static int Run_Menu(std::string_view menu) {
        Write_File("menu.mnu", menu);
        return Run({"menu.mnu"});
    }
};
