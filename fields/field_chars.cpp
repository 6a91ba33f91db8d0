/*
 * Changes letter case and reads numbers by plain ASCII comparisons, so the locale has no effect.
 */
#include "fields/field_chars.h"

#include <algorithm>

namespace {

constexpr int Spec_Longest_Value = 255;

}  // namespace

char Field_Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char Field_Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char Field_Upper_At(std::string_view text, std::size_t i) {
    return i < text.size() ? Field_Upper(text[i]) : '\0';
}

int Spec_Number(std::string_view text) {
    int number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Capping at each digit, not at the end, keeps a long run from overflowing: "300" goes 3,
        // 30, 255.
        number = std::min(number * 10 + (c - '0'), Spec_Longest_Value);
    }
    return number;
}
