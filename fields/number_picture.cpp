/*
 * Turns a number picture into a field width and digit counts, and counts the digits of a typed
 * number so that they can be compared with those. A picture is read left to right: leading D
 * marks, an optional size with its letter, then a point with more D marks.
 */
#include "fields/number_picture.h"

#include <algorithm>

#include "fields/field_chars.h"
#include "screen/generation.h"

namespace {

std::size_t picture_skip_d(std::string_view picture, std::size_t i) {
    while (Field_Upper_At(picture, i) == 'D') ++i;
    return i;
}

}  // namespace

int Picture_Width(std::string_view picture, std::int16_t& digits, std::int16_t& fixed,
                  std::int16_t& decimals) {
    digits = fixed = decimals = 0;
    // F8 gives width 8 and decimals 7: the point takes one of the eight places.
    if (Field_Upper_At(picture, 0) == 'F' && !Setup_Generation()) {
        digits = static_cast<std::int16_t>(Spec_Number(picture.substr(1)));
        decimals = static_cast<std::int16_t>(digits - 1);
        return digits;
    }
    std::size_t i = picture_skip_d(picture, 0);
    fixed = static_cast<std::int16_t>(i);
    const char c = Field_Upper_At(picture, i);
    if (c >= '0' && c <= '9') {
        // The letter after the digit (I or Z) is skipped whatever it is.
        digits = static_cast<std::int16_t>(c - '0');
        i += 2;
    } else if (c == 'I' || c == 'Z') {
        digits = 10;
        i += 1;
    }
    if (Field_Upper_At(picture, i) == '.') {
        const std::size_t start = i + 1;
        decimals = static_cast<std::int16_t>(picture_skip_d(picture, start) - start);
    }
    // 6I.DD gives 0 + 6 + 1 + 2 = 9, DD.DD gives 2 + 0 + 1 + 2 = 5. No place is added for a minus
    // sign.
    return fixed + digits + (decimals > 0 ? 1 : 0) + decimals;
}

int Count_Char(char character, std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), character));
}

namespace {

int count_digits(std::string_view text) {
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

}  // namespace

int Digits_After_Point(std::string_view text) {
    const std::size_t point = text.find('.');
    return point == std::string_view::npos ? 0 : count_digits(text.substr(point + 1));
}

int Digits_Before_Point(std::string_view text) {
    // Signs are not counted: -12.5 gives 2.
    return count_digits(text.substr(0, text.find('.')));
}
