// The calculator's mode and the date of date mode, which both pictures and
// both key loops read.
#pragma once

#include <cstdint>
#include <string>

extern std::uint8_t Numeric_Mode;    // 1 numeric mode, 0 date mode
extern std::string Calendar_Date;    // the date of date mode: today at each opening
