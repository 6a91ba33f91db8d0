// A fresh emulated PC in an empty folder, for runs of the video setup
// program and its screens.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/scripted/scripted.h"
#include "screen/keyboard.h"
#include "setup/help_file.h"
#include "setup/huepatch.h"

class SetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        pc::scripted::start();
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

    // Row 25 without its centring blanks.
    static std::string Message_Line() {
        std::string line = pc::scripted::text_at(1, 25, 80);
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos) return "";
        return line.substr(first, line.find_last_not_of(' ') - first + 1);
    }

    // How many times the speaker started at this frequency.
    static int Tones_At(int frequency) {
        const auto divisor = static_cast<std::uint16_t>(1193280 / frequency);
        const auto& log = pc::scripted::tones();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto& tone) {
            return tone.divisor == divisor;
        }));
    }
};
