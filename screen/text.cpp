// Text utilities: fixed-width layout, cutting, trimming and searching.
#include "screen/text.h"

#include <algorithm>

// The result is exactly width characters long, which Slide_Message needs to split its line at
// column 41. A longer text loses its right end.
std::string Center_Text(std::string_view text, int width) {
    if (width <= 0) return {};
    const auto w = static_cast<std::size_t>(width);
    if (text.size() > w) return std::string(text.substr(0, w));
    // An odd blank goes to the right: "abc" in width 8 gets 2 blanks before it and 3 after.
    std::size_t left = (w - text.size()) / 2;
    std::string out(left, ' ');
    out += text;
    out.append(w - out.size(), ' ');
    return out;
}

std::string Left_Justify(std::string_view text, int width) {
    if (width <= 0) return {};
    std::string out(text.substr(0, static_cast<std::size_t>(width)));
    out.append(static_cast<std::size_t>(width) - out.size(), ' ');
    return out;
}

std::string Right_Justify(std::string_view text, int width) {
    if (width <= 0) return {};
    const auto w = static_cast<std::size_t>(width);
    // A text that is too long keeps its end, unlike in Left_Justify: "12345" in width 3 gives
    // "345".
    if (text.size() >= w) return std::string(text.substr(text.size() - w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

// Cuts as well as pads: the text ends up exactly length characters long, and a negative length
// empties it.
std::string& Pad_Right(std::string& text, int length) {
    text.resize(static_cast<std::size_t>(std::max(length, 0)), ' ');
    return text;
}

std::string Sub_String(std::string_view text, int position, int count) {
    // A position past the end gives an empty text here, where substr would throw. A count that is
    // too large just stops at the end: position 3, count 5 of "abc" gives "c".
    if (position < 1 || count <= 0 || text.size() < static_cast<std::size_t>(position)) return {};
    return std::string(text.substr(static_cast<std::size_t>(position - 1),
                                   static_cast<std::size_t>(count)));
}

void Delete_Chars(std::string& text, int position, int count) {
    // The position is checked first because erase throws when it lies past the end; a count that
    // is too large removes up to the end.
    if (position < 1 || count <= 0 || static_cast<std::size_t>(position) > text.size()) return;
    text.erase(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count));
}

std::string& Overwrite_Text(std::string_view text, std::string& target, int position) {
    if (position < 1) position = 1;
    const auto start = static_cast<std::size_t>(position - 1);
    // Fills the gap with blanks, as the resize after it would fill with NULs. "ab" at position 5
    // of "x" first makes "x" and three blanks, then puts "ab" behind them.
    if (target.size() < start) target.resize(start, ' ');
    if (target.size() < start + text.size()) target.resize(start + text.size());
    std::copy(text.begin(), text.end(), target.begin() + static_cast<std::ptrdiff_t>(start));
    return target;
}

std::string& Squeeze_Blanks(std::string& text) {
    // Takes out blanks inside the text too, along with tabs and line ends, since codes 1 to 32 all
    // count. A NUL stays.
    std::erase_if(text, Is_Blank);
    return text;
}

std::string& Trim_Left(std::string& text) {
    auto first = std::find_if_not(text.begin(), text.end(), Is_Blank);
    text.erase(text.begin(), first);
    return text;
}

std::string& Trim_Right(std::string& text) {
    while (!text.empty() && Is_Blank(text.back())) text.pop_back();
    return text;
}

int Has_Text(std::string_view text) {
    // NUL needs its own test because Is_Blank starts at code 1; a text of NULs and blanks alone
    // gives 0.
    return std::any_of(text.begin(), text.end(), [](char c) { return c != 0 && !Is_Blank(c); })
               ? 1 : 0;
}

int Char_Pos(char character, std::string_view text) {
    if (character == 0) return 0;
    std::size_t at = text.find(character);
    return at == std::string_view::npos ? 0 : static_cast<int>(at + 1);
}

void Replace_Char(char old_char, char new_char, std::string& text) {
    std::replace(text.begin(), text.end(), old_char, new_char);
    // Cuts at the first NUL, which may be one that was in the text before the replacement. With
    // none in it, the length stays.
    if (new_char == 0) text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
}

std::string Repeat_Text(std::string_view pattern, int count) {
    std::string out;
    if (count <= 0) return out;
    out.reserve(pattern.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += pattern;
    return out;
}

// One pass from the left: a mismatch after a partial match compares the same
// haystack character again with the needle's first, so a match that starts
// inside a broken partial match is missed ('aab' in 'aaab').
int Find_Text(std::string_view needle, std::string_view haystack, std::uint8_t ignore_case) {
    if (needle.empty() || haystack.empty()) return 0;
    // Only a to z are folded, so accented letters of code page 437 match only themselves.
    auto fold = [ignore_case](char c) {
        return (ignore_case && c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    };
    std::size_t i = 0, m = 0;
    while (i < haystack.size() && m < needle.size()) {
        if (fold(haystack[i]) == fold(needle[m])) {
            ++m;
            ++i;
        } else if (m > 0) {
            // i stays where it is, so the next round compares this same character with the start
            // of the needle.
            m = 0;
        } else {
            ++i;
        }
    }
    // i stands just past the match, so "lo" in "hello" ends with i 5 and m 2 and gives position 4.
    // A match cut off by the end of the haystack leaves m short and gives 0.
    return m == needle.size() ? static_cast<int>(i - m + 1) : 0;
}
