// One moving line of the screen blanker.
#pragma once

#include <cstdint>
#include <memory>

struct Streak {
    std::unique_ptr<Streak> Next;   // the next streak; null for the last
    std::uint8_t Glyph = 1;         // the character it is drawn with
    std::int16_t X1 = 0, Y1 = 0, DX1 = 0, DY1 = 0;
    std::int16_t X2 = 0, Y2 = 0, DX2 = 0, DY2 = 0;
};

// Draws the line from (X1, Y1) towards (X2, Y2) into the character bytes;
// true when it crossed a character above the drawing one (blanks aside).
bool Draw_Streak(const Streak& streak, std::uint8_t character);
// Both end points one step on, bouncing off the screen edges.
void Move_Streak(Streak& streak);
// Now and then the glyph moves on, never to a blank, 0 or 255.
void Age_Streak(Streak& streak);
// A new streak with random end points and steps; null when out of memory.
std::unique_ptr<Streak> New_Streak();
