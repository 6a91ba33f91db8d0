// The paper tape: a list of lines, oldest first, whose last line is the
// writing line (blank, not yet part of the tape), and its window of seven
// lines in the picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calculator/number_text.h"

inline constexpr int Tape_Text_Width = 21;

struct Tape_Line {
    Tape_Line* Next;        // newer
    Tape_Line* Previous;    // older
    char Text[Tape_Text_Width + 1];
};

// Past this many lines a new line lets the oldest go, so that a key held
// down for an hour cannot use up memory.
inline constexpr std::size_t Tape_Line_Limit = 65536;

// The lines of one opening; they go when it goes.
struct Tape {
    Tape_Line* First_Line = nullptr;
    Tape_Line* Writing_Line = nullptr;
    std::size_t Line_Count = 0;

    Tape() = default;
    Tape(const Tape&) = delete;
    Tape& operator=(const Tape&) = delete;
    ~Tape();
};

extern Tape_Line* Tape_View;   // anchor of the window: it shows the lines before it

// The first, empty writing line; false when there is no memory for it.
bool Start_Tape(Tape& tape);
void Release_Tape(Tape& tape);
// Writes the value with its mark into the writing line, then advances the
// writing line 1 + extra_lines times, showing each step.
void Add_Tape_Line(Tape& tape, Calculator_Number value, std::int16_t decimals, std::string_view mark,
                   int extra_lines);
// The seven lines just before the anchor, newest at the bottom.
void Show_Tape(const Tape_Line* anchor);
// The whole tape, framed, on the printer.
void Print_Tape(const Tape& tape);
