// The screen library's run state as a program finds it at its start.
#pragma once

#include "screen/generation.h"

// Every global of the library back to its start value (the key reader and
// its hooks, the colour set, the delay count, the printing flags) in the
// given generation. Each program's main calls it first; the floors above
// have their own.
void Reset_Screen_Library(Generation generation);
