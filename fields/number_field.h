// The numeric field: a picture gives the width and the digits, a pair of
// single-precision bounds the range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Parses a picture ("4I", "6I.DD", "DD.DD", "4Z", "F8", ...): digits gets the
// whole-part room, fixed the count of leading D marks, decimals the D marks
// after the point. Returns the field's width.
int Picture_Width(std::string_view picture, std::int16_t& digits, std::int16_t& fixed,
                  std::int16_t& decimals);

int Count_Char(char character, std::string_view text);
int Digits_After_Point(std::string_view text);    // 0 without a point
int Digits_Before_Point(std::string_view text);   // the whole text without a point

// The longest leading part of text that reads as a decimal number, in single
// precision; 0 when none does.
float Read_Number(std::string_view text);

// Edits a number at the cursor until it is empty or fits the picture and
// lies from low to high; leaves it in normal form. The ending key is left
// in Last_Key.
void Edit_Number(std::string& value, std::string_view picture, float low, float high);
