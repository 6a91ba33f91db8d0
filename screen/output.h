// Direct screen output, save/restore, cursor and the message line (row 25).
// Positions are 1-based; writes past row 25 land off screen, never outside
// video memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

using Screen_Copy = std::array<std::uint8_t, 4000>;

void Put_Text(int column, int row, std::uint8_t attribute, std::string_view text);
void Put_Text_Cursor(int column, int row, std::uint8_t attribute, std::string_view text);
void Print_At(int column, int row, std::uint8_t attribute, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void Put_Highlighted(int column, int row, std::uint8_t normal, std::uint8_t high,
                     std::string_view text);
void Put_Vertical(int column, int row, std::uint8_t attribute, std::string_view text);
void Fill_Pattern(int column, int row, int width, int height, std::uint8_t attribute,
                  std::string_view pattern);
void Clear_Area(std::uint8_t attribute, int column, int row, int width, int height);
void Clear_Screen();
std::uint8_t On_Background(std::uint8_t attribute);
std::uint8_t Blinking(std::uint8_t attribute);
void Set_Area_Attribute(std::uint8_t attribute, int column, int row, int width, int height);

// Video memory as the library sees it (the emulated text segment).
std::uint8_t* Video_Memory();
std::size_t Video_Memory_Bytes();
// Byte offset of a cell in video memory.
constexpr std::ptrdiff_t Cell_Offset(int column, int row) {
    return (static_cast<std::ptrdiff_t>(row - 1) * 80 + (column - 1)) * 2;
}
// Overlap-safe, snow-safe byte copy. Both ranges must lie inside their
// buffers; Video_Memory() ranges are clipped to the segment.
void Move_Video(const std::uint8_t* source, std::uint8_t* destination, std::size_t count);

// Area buffers hold height x width x 2 bytes; a short buffer is filled or
// read only as far as it goes.
void Save_Area(int column, int row, int width, int height, std::span<std::uint8_t> buffer);
void Restore_Area(int column, int row, int width, int height,
                  std::span<const std::uint8_t> buffer);
void Save_Screen(Screen_Copy& buffer);
void Restore_Screen(const Screen_Copy& buffer);
void Shift_Area_Left(int column, int row, int width, int height, int columns);
void Scroll_Area_Up(int column, int row, int width, int height);

void Set_Cursor(int column, int row);
int Cursor_Row();
int Cursor_Column();
std::uint16_t Hide_Cursor();
void Set_Cursor_Shape(std::uint16_t shape);
// Where the user acts while the cursor is hidden (the highlighted line, the
// chosen button): screen readers follow it, and a 24-row terminal shows
// its row. Text written at the cursor moves it to that text's end.
void Set_Focus(int column, int row);
// Puts back at its end the focus it found: for a pop-up that sets its own
// over a routine that does not set it again.
class Focus_Kept {
public:
    Focus_Kept();
    ~Focus_Kept();
    Focus_Kept(const Focus_Kept&) = delete;
    Focus_Kept& operator=(const Focus_Kept&) = delete;

private:
    int column_, row_;
};

// The text centred on row 25 in Reverse; an empty text blanks the row in
// Normal.
void Show_Message(std::string_view text);
// Show_Message with the low beep.
void Error_Message(std::string_view text);
// Show_Message with the high beep.
void Notice_Message(std::string_view text);
// Show_Message with the siren, then the program ends with status 0: the
// video setup program's way out when its file cannot be written.
[[noreturn]] void Fatal_Message(std::string_view text);
// Show_Message's line with its two halves moving in from the screen edges.
void Slide_Message(std::string_view text);
