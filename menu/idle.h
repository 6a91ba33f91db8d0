// The menu program's idle hook: the clock on line 25 and the screen blanker.
#pragma once

#include <string>

void Idle_Clock();
void Screen_Blanker();
std::string Time_Text(int form);
