/*
 * Moves and draws the lines of a screen blanker, changing only the character bytes of the text
 * screen. Move_Streak shifts the end points and Age_Streak the glyph, while Draw_Streak leaves the
 * streak as it is and takes its character as an argument, so one position can be drawn again with
 * another character before the next move.
 */
#include "menu/streak.h"

#include <cstdlib>
#include <new>

#include "menu/blanker_random.h"
#include "screen/text.h"
#include "screen/output.h"

namespace {

// Reads and writes one character byte through Move_Video; the attribute
// stays. Cells off the 80 x 25 screen are left alone.
void streak_plot(int x, int y, std::uint8_t character, bool& hit) {
    if (x < 1 || x > 80 || y < 1 || y > 25) return;
    std::uint8_t* cell = Video_Memory() + Cell_Offset(x, y);
    std::uint8_t old = 0;
    Move_Video(cell, &old, 1);
    // The old character has to be judged before the write below replaces it. Drawing 5 over "A"
    // (65) is a hit, drawing "A" over 5 is not.
    if (!Is_Blank(static_cast<char>(old)) && old > character) hit = true;
    Move_Video(&character, cell, 1);
}

// One coordinate one step on; past the edge the step turns round, but the
// coordinate still stands there for this turn.
void streak_step(std::int16_t& coordinate, std::int16_t& step, int low, int high) {
    const int next = coordinate + step;
    // With high at 79, a step of 1 from 79 stores 80 and becomes -1, so the next turn is back at
    // 79. A step that has just turned is not changed at random, as it must lead back inside.
    if (next < low || next > high)
        step = static_cast<std::int16_t>(-step);
    else if (Blanker_Random(100) > 95)
        step = static_cast<std::int16_t>(Blanker_Random(3) - 1);
    coordinate = static_cast<std::int16_t>(next);
}

std::int16_t streak_random(int n, int plus) { return static_cast<std::int16_t>(Blanker_Random(n) + plus); }

}  // namespace

bool Draw_Streak(const Streak& streak, std::uint8_t character) {
    const int sx = streak.X1 > streak.X2 ? -1 : 1;
    const int sy = streak.Y1 > streak.Y2 ? -1 : 1;
    const int ax = std::abs(streak.X1 - streak.X2);
    const int ay = std::abs(streak.Y1 - streak.Y2);
    int x = streak.X1, y = streak.Y1;
    bool hit = false;
    if (ax > ay) {
        while (y != streak.Y2 && x != streak.X2) {
            // ay is at least 1 here, because y still differs from Y2. From (1, 1) to (11, 4) each
            // row gets 10 / 3 = 3 cells: x 1 to 3, 4 to 6 and 7 to 9, then y reaches 4 and the
            // loop ends.
            for (int i = ax / ay; i > 0; --i) {
                streak_plot(x, y, character, hit);
                if (x != streak.X2) x += sx;
            }
            if (y != streak.Y2) y += sy;
        }
    } else {
        while (x != streak.X2 && y != streak.Y2) {
            for (int i = ay / ax; i > 0; --i) {
                streak_plot(x, y, character, hit);
                if (y != streak.Y2) y += sy;
            }
            if (x != streak.X2) x += sx;
        }
    }
    return hit;
}

void Move_Streak(Streak& streak) {
    streak_step(streak.X1, streak.DX1, 2, 79);
    streak_step(streak.Y1, streak.DY1, 2, 24);
    streak_step(streak.X2, streak.DX2, 2, 79);
    streak_step(streak.Y2, streak.DY2, 2, 24);
}

void Age_Streak(Streak& streak) {
    if (Blanker_Random(258) <= streak.Glyph) return;
    // The sum wraps within a byte, so 254 plus 3 gives 1; the two tests below replace the values
    // that must not be drawn.
    std::uint8_t glyph = static_cast<std::uint8_t>(streak.Glyph + Blanker_Random(5));
    if (glyph == ' ') glyph = '!';
    if (glyph == 0 || glyph == 255) glyph = 1;
    streak.Glyph = glyph;
}

std::unique_ptr<Streak> New_Streak() {
    std::unique_ptr<Streak> streak(new (std::nothrow) Streak{});
    if (!streak) return nullptr;
    streak->X1 = streak_random(76, 2);
    streak->Y1 = streak_random(22, 2);
    streak->X2 = streak_random(76, 2);
    streak->Y2 = streak_random(22, 2);
    streak->DX1 = streak_random(3, -1);
    streak->DY1 = streak_random(3, -1);
    streak->DX2 = streak_random(3, -1);
    streak->DY2 = streak_random(3, -1);
    return streak;
}
