// Placeholder until the idle clock lands: the hook returns at once.
#include "menu/idle.h"

void Idle_Clock() {}
void Screen_Blanker() {}
std::string Time_Text(int) { return {}; }
