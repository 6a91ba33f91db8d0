// The numeric field: a picture gives the width and the digits, a pair of
// single-precision bounds the range.
#pragma once

#include <string>
#include <string_view>

// The longest leading part of text that reads as a decimal number, in single
// precision; 0 when none does.
float Read_Number(std::string_view text);

// Edits a number at the cursor until it is empty or fits the picture and
// lies from low to high; leaves it in normal form. The ending key is left
// in Last_Key.
void Edit_Number(std::string& value, std::string_view picture, float low, float high);
