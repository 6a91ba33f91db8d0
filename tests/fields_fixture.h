// A fresh PC with the field globals at their program-start values, and the
// helpers the field tests share.
#pragma once

#include <algorithm>
#include <string_view>
#include <string>
#include <vector>

#include "fields/field_globals.h"
#include "screen/keyboard.h"
#include "screen_fixture.h"

class FieldTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Reset_Fields();
    }

    void Setup_Program() {
        Start(pc::scripted::Options{}, Generation::Setup_Program);
        Reset_Fields();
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

    // The keys that type text, then the keys after it.
    static std::vector<int> Typed(std::string_view text, std::vector<int> after = {Key_Enter}) {
        std::vector<int> keys;
        for (char c : text) keys.push_back(static_cast<unsigned char>(c));
        keys.insert(keys.end(), after.begin(), after.end());
        return keys;
    }

    static void Push(const std::vector<int>& keys) {
        for (int key : keys) pc::scripted::push_key(key);
    }
};
