// The calculator's numbers and their text: "%18.*Lf", at least 18
// characters, right-aligned, with that many decimals.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

// The registers' type. A number typed into the display has up to 18
// significant digits, which need 60 bits; long double's 64-bit significand
// (x87 extended, or the 113 bits of a quadruple) holds each as typed, and a
// sum or difference of two of them that fits the display to within 2% of
// one in its last decimal, which "%.*Lf" rounds away (at 0 decimals such
// sums are integers below 2^61, exact). Where long double is a plain
// double, the build fails here instead of the calculator losing digits.
using Calculator_Number = long double;
static_assert(std::numeric_limits<Calculator_Number>::digits >= 64,
              "the calculator needs a long double of at least 64 significant bits");

inline constexpr int Number_Width = 18;

// The text of the value; false, with the text of 0 instead, when it would
// need more than 18 characters or the value is not a number at all.
bool Number_Text(Calculator_Number value, std::int16_t decimals, std::string& text);
