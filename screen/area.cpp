// Rectangles and whole screens: save, restore, shift and scroll.
#include <algorithm>
#include <array>

#include "screen/output.h"

namespace {

// The cell's address in video memory, or null when it lies outside.
std::uint8_t* area_cell(int column, int row) {
    std::ptrdiff_t at = Cell_Offset(column, row);
    if (at < 0 || at >= static_cast<std::ptrdiff_t>(Video_Memory_Bytes())) return nullptr;
    return Video_Memory() + at;
}

}  // namespace

void Save_Area(int column, int row, int width, int height, std::span<std::uint8_t> buffer) {
    if (width <= 0 || height <= 0) return;
    // A cell takes two bytes, so a full row of 80 cells needs 160.
    const auto row_bytes = static_cast<std::size_t>(width) * 2;
    std::size_t at = 0;
    // The buffer position moves on even for a row outside video memory, so row r stays at r *
    // row_bytes, where Restore_Area looks for it. The bytes of a skipped row are left untouched,
    // and a buffer too short for the area cuts the copy off at its end.
    for (int r = 0; r < height && at < buffer.size(); ++r, at += row_bytes) {
        if (std::uint8_t* cell = area_cell(column, row + r))
            Move_Video(cell, buffer.data() + at, std::min(row_bytes, buffer.size() - at));
    }
}

void Restore_Area(int column, int row, int width, int height,
                  std::span<const std::uint8_t> buffer) {
    if (width <= 0 || height <= 0) return;
    const auto row_bytes = static_cast<std::size_t>(width) * 2;
    std::size_t at = 0;
    for (int r = 0; r < height && at < buffer.size(); ++r, at += row_bytes) {
        if (std::uint8_t* cell = area_cell(column, row + r))
            Move_Video(buffer.data() + at, cell, std::min(row_bytes, buffer.size() - at));
    }
}

void Save_Screen(Screen_Copy& buffer) { Move_Video(Video_Memory(), buffer.data(), buffer.size()); }

void Restore_Screen(const Screen_Copy& buffer) {
    Move_Video(buffer.data(), Video_Memory(), buffer.size());
}

// The first columns cells of each row are lost; the last columns cells keep
// their old contents, so they show twice.
void Shift_Area_Left(int column, int row, int width, int height, int columns) {
    // The work buffer holds 2000 cells of two bytes, one 80 by 25 screen; a larger area is left
    // unshifted.
    if (width <= 0 || height <= 0 || width * height > 2000) return;
    columns = std::clamp(columns, 0, width);
    std::array<std::uint8_t, 4000> work{};
    Save_Area(column, row, width, height, work);
    const auto row_bytes = static_cast<std::size_t>(width) * 2;
    const auto shift = static_cast<std::size_t>(columns) * 2;
    for (int r = 0; r < height; ++r) {
        std::uint8_t* line = work.data() + static_cast<std::size_t>(r) * row_bytes;
        // With width 10 and columns 3, cells 3 to 9 land on 0 to 6, and cells 7 to 9 stay as they
        // were.
        std::copy(line + shift, line + row_bytes, line);
    }
    Restore_Area(column, row, width, height,
                 std::span<const std::uint8_t>(work.data(), row_bytes * static_cast<std::size_t>(height)));
}

void Scroll_Area_Up(int column, int row, int width, int height) {
    if (width <= 0) return;
    const auto row_bytes = static_cast<std::size_t>(width) * 2;
    // Runs from the top down so that each row is read before it is overwritten. With row 5 and
    // height 3, row 6 goes to 5 and row 7 to 6; row 7 keeps its contents, so a caller that wants
    // it blank clears it. A height of 1 or less moves nothing.
    for (int r = row; r <= row + height - 2; ++r) {
        std::uint8_t* from = area_cell(column, r + 1);
        std::uint8_t* to = area_cell(column, r);
        if (from && to) Move_Video(from, to, row_bytes);
    }
}
