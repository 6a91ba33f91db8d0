// The screen blanker: the whole wait, and apart from it the state of one
// run and its turns, so that a long run can be stepped through.
#pragma once

#include <memory>
#include <string>

#include "menu/streak.h"

struct Blanker_State {
    std::unique_ptr<Streak> Streaks;   // newest first
    int Box_Column = 0, Box_Row = 0;   // the "Press Any Key" box
    int Box_DL = 0, Box_DT = 0;
    std::string Last_Time;             // hhmmss shown last, empty at first
    bool First_Turn = true;
};

// Seeds the generator and places the box.
void Blanker_Begin(Blanker_State& state);
// One turn: perhaps a new streak, every streak moved, the box once a second.
void Blanker_Turn(Blanker_State& state);
void Free_Streaks(Blanker_State& state);

// Blanks the screen until a key or a click, which goes nowhere; the screen,
// the cursor and Last_Key are then as they were.
void Screen_Blanker();
