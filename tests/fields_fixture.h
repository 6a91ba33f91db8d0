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
    void SetUp() override { Start_Scripted_Fields(); }

    void Setup_Program() { Start_Scripted_Fields({}, Generation::Setup_Program); }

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

// What every field test runs and reads back.
using pc::scripted::attr_at;
using pc::scripted::exhausted;
using pc::scripted::render;
using pc::scripted::run;
using pc::scripted::text_at;
