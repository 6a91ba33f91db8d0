// Text utilities on byte texts (code page 437). Positions are 1-based; a
// blank is any character of code 1 to 32. Results are returned so that
// calls nest; in-place routines edit and return their argument.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string Center_Text(std::string_view text, int width);
std::string Left_Justify(std::string_view text, int width);
std::string Right_Justify(std::string_view text, int width);
std::string& Pad_Right(std::string& text, int length);
std::string Sub_String(std::string_view text, int position, int count);
void Delete_Chars(std::string& text, int position, int count);
std::string& Overwrite_Text(std::string_view text, std::string& target, int position);
std::string& Squeeze_Blanks(std::string& text);
std::string& Trim_Left(std::string& text);
std::string& Trim_Right(std::string& text);
int Has_Text(std::string_view text);
int Char_Pos(char character, std::string_view text);
// With new_char NUL every occurrence becomes a terminator: the text ends at
// the first one.
void Replace_Char(char old_char, char new_char, std::string& text);
std::string Repeat_Text(std::string_view pattern, int count);
int Find_Text(std::string_view needle, std::string_view haystack, std::uint8_t ignore_case);

inline bool Is_Blank(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}
