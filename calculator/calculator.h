// The pop-up desk calculator (F2 in any menu).
#pragma once

#include <cstdint>
#include <string>

extern std::uint8_t Numeric_Mode;    // 1 numeric mode, 0 date mode
extern std::string Calendar_Date;    // the date of date mode: today at each opening

void Calculator();

// Everything of the calculator that lives for the whole run (corner, key
// click, mode, date, tape window, clicked keys) back to program start.
void Reset_Calculator();
