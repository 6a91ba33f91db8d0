// The calculator's number text: "%18.*lf", at least 18 characters,
// right-aligned, with that many decimals.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int Number_Width = 18;

// The text of the value; false, with the text of 0 instead, when it would
// need more than 18 characters or the value is not a number at all.
bool Number_Text(double value, std::int16_t decimals, std::string& text);
