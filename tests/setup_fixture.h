// A fresh emulated PC in an empty folder, for runs of the video setup
// program and its screens.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/scripted/scripted.h"
#include "screen/keyboard.h"
#include "screen_fixture.h"
#include "setup/help_file.h"
#include "setup/huepatch.h"

class SetupTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // An installed help file must not stand in for a missing one.
        Help_Data_Folder = "/nonexistent/zorbel";
    }

    static void Write_File(const std::string& name, std::string_view bytes) {
        std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read_File(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static void Push(const std::vector<int>& keys) {
        for (int key : keys) pc::scripted::push_key(key);
    }

    // Runs huepatch with these arguments after the program name.
    static int Run(std::vector<std::string> arguments) {
        std::vector<const char*> argv{"huepatch"};
        for (const std::string& a : arguments) argv.push_back(a.c_str());
        return pc::scripted::run(
            [&] { return Huepatch_Main(static_cast<int>(argv.size()), argv.data()); });
    }
};
