// Helpers shared by the date routines: reading the fixed positions of a
// date text and writing one.
#pragma once

#include <string>
#include <string_view>

// The decimal number at 1-based position in text, read up to the first
// non-digit; 0 when none is there.
int Date_Number_At(std::string_view text, int position);

// "MM/DD/YY" from a month, a day and a full or two-digit year; a year
// outside the window keeps its last two digits.
std::string Format_Date(int month, int day, int year);
