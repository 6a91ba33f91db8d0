// Text output straight into video memory.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "screen/colours.h"
#include "screen/output.h"
#include "screen/video_access.h"

// A cell is two bytes, character then attribute, and the offset simply runs on: text that passes
// column 80 continues at column 1 of the next row. A NUL in the text is stored like any other
// character.
void Put_Text(int column, int row, std::uint8_t attribute, std::string_view text) {
    std::ptrdiff_t offset = Cell_Offset(column, row);
    for (char c : text) {
        Video_Store_Cell(offset, static_cast<std::uint8_t>(c), attribute);
        offset += 2;
    }
}

void Put_Text_Cursor(int column, int row, std::uint8_t attribute, std::string_view text) {
    Put_Text(column, row, attribute, text);
    // Three characters at column 78 give 81, which becomes column 1 of the next row, where the
    // text itself would go on.
    int next = column + static_cast<int>(text.size());
    if (next > 80) Set_Cursor(next - 80, row + 1);
    else Set_Cursor(next, row);
}

void Print_At(int column, int row, std::uint8_t attribute, const char* format, ...) {
    char buffer[130];
    va_list args;
    va_start(args, format);
    // A longer result is cut to 129 characters, while n still tells the full length. That is why n
    // serves only as the error test and the text is measured again below.
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    // The buffer is a C text: a NUL that the format put in (a %c of 0) ends it.
    Put_Text(column, row, attribute, std::string_view(buffer, std::strlen(buffer)));
}

void Put_Highlighted(int column, int row, std::uint8_t normal, std::uint8_t high,
                     std::string_view text) {
    std::uint8_t attribute = normal;
    bool back_to_normal = false;
    std::ptrdiff_t offset = Cell_Offset(column, row);
    for (char c : text) {
        // The return to normal waits one character so that the '>' itself is still drawn high. In
        // "a<b>c" the a and c are normal and "<b>" is high, brackets included.
        if (back_to_normal) {
            attribute = normal;
            back_to_normal = false;
        }
        if (c == '<') attribute = high;
        if (c == '>') back_to_normal = true;
        Video_Store_Cell(offset, static_cast<std::uint8_t>(c), attribute);
        offset += 2;
    }
}

void Put_Vertical(int column, int row, std::uint8_t attribute, std::string_view text) {
    // Cells below each other are 160 bytes apart, so the offset is worked out anew for each
    // character.
    for (std::size_t i = 0; i < text.size(); ++i)
        Video_Store_Cell(Cell_Offset(column, row + static_cast<int>(i)),
                         static_cast<std::uint8_t>(text[i]), attribute);
}

void Fill_Pattern(int column, int row, int width, int height, std::uint8_t attribute,
                  std::string_view pattern) {
    // An empty pattern has to stop here, as the remainder below would divide by zero.
    if (pattern.empty() || width <= 0) return;
    if (width > 99) width = 99;
    std::string line;
    // Pattern "ab" at width 5 gives "ababa". The same line is used for each row, so the pattern
    // starts afresh at the left edge.
    for (int i = 0; i < width; ++i) line += pattern[static_cast<std::size_t>(i) % pattern.size()];
    for (int r = 0; r < height; ++r) Put_Text(column, row + r, attribute, line);
}

void Clear_Area(std::uint8_t attribute, int column, int row, int width, int height) {
    if (width > 99) width = 99;
    if (width > 0) {
        std::string blanks(static_cast<std::size_t>(width), ' ');
        for (int r = 0; r < height; ++r) Put_Text(column, row + r, attribute, blanks);
    }
    // Set even when the width or height left nothing to draw; later On_Background calls build on
    // it.
    Colour_Set.Current_Background = attribute;
}

void Clear_Screen() {
    Clear_Area(0x07, 1, 1, 80, 25);
    Set_Cursor(1, 1);
}

std::uint8_t On_Background(std::uint8_t attribute) {
    // 0x8F keeps the blink bit and the foreground and drops the old background: 0x4E over a
    // background of 0x10 becomes 0x1E.
    return static_cast<std::uint8_t>((attribute & 0x8F) | Colour_Set.Current_Background);
}

std::uint8_t Blinking(std::uint8_t attribute) { return static_cast<std::uint8_t>(attribute | 0x80); }

void Set_Area_Attribute(std::uint8_t attribute, int column, int row, int width, int height) {
    std::uint8_t* video = Video_Memory();
    const auto limit = static_cast<std::ptrdiff_t>(Video_Memory_Bytes());
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // The attribute is the second byte of the cell, so the character stays as it is. Cells
            // outside video memory are skipped before a pointer to them is formed.
            std::ptrdiff_t at = Cell_Offset(column + c, row + r) + 1;
            if (at < 0 || at >= limit) continue;
            Move_Video(&attribute, video + at, 1);
        }
    }
}
