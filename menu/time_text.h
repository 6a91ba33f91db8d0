// The time of day as text, in the five forms the clock and the blanker use.
#pragma once

#include <string>

// 1 (or any other number): hhmmsscc; 2: hh:mm:ss:cc; 3: hhmm and "a" or
// "p" on the 12-hour clock; 4: h:mm am or pm; 5: hhmm on the 24-hour clock.
std::string Time_Text(int form);
