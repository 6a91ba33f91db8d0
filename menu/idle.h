// The menu program's idle hook: the clock on line 25 and the screen blanker.
#pragma once

#include <string>

void Idle_Clock();
// Takes the date and time off line 25 where they still show, so that text
// written after a wait does not scroll them up into the middle of it.
void Clear_Clock();
void Screen_Blanker();
std::string Time_Text(int form);
