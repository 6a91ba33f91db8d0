// A fresh emulated PC with the menu program's library on a colour screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "harness/scripted_library.h"
#include "pc/scripted/scripted.h"
#include "screen/colours.h"
#include "screen/generation.h"
#include "screen/keyboard.h"
#include "screen/output.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Start(pc::scripted::Options{}); }

    void Start(const pc::scripted::Options& options,
               Generation generation = Generation::Menu_Program) {
        Start_Scripted_Library(options, generation);
    }
};

// Row 25 without its centring blanks.
inline std::string Message_Line() {
    std::string line = pc::scripted::text_at(1, 25, 80);
    const auto first = line.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// How many times the speaker started at this frequency.
inline int Tones_At(int frequency) {
    const auto divisor = static_cast<std::uint16_t>(1193280 / frequency);
    const auto& log = pc::scripted::tones();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const auto& tone) {
        return tone.divisor == divisor;
    }));
}
