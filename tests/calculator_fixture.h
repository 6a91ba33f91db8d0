// The calculator on a fresh emulated PC with the menu program's library,
// over a known screen, and helpers that read its picture back.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "calculator/calculator.h"
#include "calculator/picture.h"
#include "calculator/tape.h"
#include "printer/printer.h"
#include "screen_fixture.h"

class CalculatorTest : public ScreenTest {
protected:
    void SetUp() override {
        Start_Scripted_Calculator();
        // Something to cover and give back: every cell differs from its
        // neighbours.
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column)
                Put_Text(column, row, static_cast<std::uint8_t>(row), std::string(1, static_cast<char>('a' + (column + row) % 26)));
    }

    // Opens the calculator with these keys waiting; returns true when it
    // closed, false when it still waited for a key when they ran out.
    static bool Run_Calculator(const std::vector<int>& keys) {
        for (int key : keys) pc::scripted::push_key(key);
        pc::scripted::run([] {
            Calculator();
            return 0;
        });
        return !pc::scripted::exhausted();
    }
    // Text as keys: each byte one key.
    static std::vector<int> Keys(std::string_view text) {
        std::vector<int> keys;
        for (char c : text) keys.push_back(static_cast<unsigned char>(c));
        return keys;
    }

    // printf's own "%18.*Lf": the oracle for every number text.
    static std::string Number(long double value, int decimals = 2) {
        char text[400];
        std::snprintf(text, sizeof text, "%18.*Lf", decimals, value);
        return text;
    }
    // A written tape line; a one-character mark stands after a blank (" +").
    static std::string Line(long double value, const std::string& mark, int decimals = 2) {
        return Number(value, decimals) + " " + (mark.size() == 1 ? " " + mark : mark);
    }
    static std::string Blank_Line() { return std::string(21, ' '); }
    static std::string Shade() { return std::string(21, '\xB1'); }

    // The seven rows of the tape window, top first.
    static std::vector<std::string> Tape_Window() {
        std::vector<std::string> rows;
        for (int r = 1; r <= 7; ++r) rows.push_back(pc::scripted::text_at(Calculator_Column + 6, Calculator_Row + r, 21));
        return rows;
    }
    // What the window shows when these are the newest lines of the tape.
    static std::vector<std::string> Window_Of(std::vector<std::string> lines) {
        while (lines.size() < 7) lines.insert(lines.begin(), Shade());
        return {lines.end() - 7, lines.end()};
    }
    static std::string Display() { return pc::scripted::text_at(Calculator_Column + 8, Calculator_Row + 9, 18); }
    // The memory sign and the overflow sign, columns +6 and +7 of row +9.
    static std::string Signs() { return pc::scripted::text_at(Calculator_Column + 6, Calculator_Row + 9, 2); }
};
