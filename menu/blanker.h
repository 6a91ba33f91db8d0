// The screen blanker's state for one run and its turns, apart from the
// waiting, so that a long run can be stepped through.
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
