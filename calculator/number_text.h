// The calculator's number text: what "%18.*f" makes of the exact value, at
// least 18 characters, right-aligned, with that many decimals, half of the
// last one going to the even digit.
#pragma once

#include <cstdint>
#include <string>

#include "calculator/calculator_number.h"

inline constexpr int Number_Width = 18;

// The text of the value; false, with the text of 0 instead, when it would
// need more than 18 characters or the value is too large.
bool Number_Text(const Calculator_Number& value, std::int16_t decimals, std::string& text);
