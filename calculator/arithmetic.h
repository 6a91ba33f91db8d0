// Entering numbers and applying operators, strictly left to right.
#pragma once

#include <cstdint>
#include <string_view>

#include "calculator/number_text.h"

// 1 when one more digit may be typed.
int Digit_Allowed(std::string_view entry_text, std::int16_t decimals);
// A zero divisor leaves the accumulator as it is.
void Apply_Operator(char operator_key, Calculator_Number operand, Calculator_Number& accumulator);
// One more key: a digit is the new number of decimals, unless the display
// would then need more than 18 characters.
void Read_Decimals(std::int16_t& decimals, Calculator_Number display_value);
