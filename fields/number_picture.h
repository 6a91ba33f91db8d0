// Number pictures ("4I", "6I.DD", "DD.DD", "4Z", "F8", ...) and the counts
// a number's text is checked against them with.
#pragma once

#include <cstdint>
#include <string_view>

// Parses a picture: digits gets the whole-part room, fixed the count of
// leading D marks, decimals the D marks after the point. Returns the
// field's width.
int Picture_Width(std::string_view picture, std::int16_t& digits, std::int16_t& fixed,
                  std::int16_t& decimals);

int Count_Char(char character, std::string_view text);
int Digits_After_Point(std::string_view text);    // 0 without a point
int Digits_Before_Point(std::string_view text);   // the whole text without a point
