// The pop-up desk calculator (F2 in any menu).
#pragma once

// Numeric_Mode and Calendar_Date come with it: what callers and tests look
// at after an opening.
#include "calculator/calculator_mode.h"

// Pops the calculator up over the screen until Esc, then puts the screen
// and the cursor back as they were.
void Calculator();

// Everything of the calculator that lives for the whole run (corner, key
// click, mode, date, tape window, clicked keys) back to program start.
void Reset_Calculator();
