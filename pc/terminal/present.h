// Drawing the visible 80x25 in two pure steps: the changed runs of cells,
// then the bytes that draw them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/terminal/attributes.h"
#include "pc/terminal/glyphs.h"

namespace pc::terminal {

constexpr int kColumns = 80;
constexpr int kRows = 25;

// Cells [column, column + length) of one row, 0-based.
struct Run {
    int row, column, length;
    bool operator==(const Run&) const = default;
};

// The cells of frame that differ from last (4000 bytes each). Changed cells
// with at most merge_gap unchanged ones between them share a run: re-sending
// a short gap is cheaper than moving over it.
std::vector<Run> diff_runs(std::span<const std::uint8_t> frame, std::span<const std::uint8_t> last,
                           int merge_gap);

// What the terminal was last told: cursor (column 80 = just past the last
// cell, row -1 = unknown), style and character set.
struct Pen {
    int row = -1, column = -1;
    Style style;
    bool style_known = false;
    bool acs = false;
};

// Where the screen's top left cell sits on the terminal, 0-based.
struct Origin {
    int top = 0, left = 0;
    bool operator==(const Origin&) const = default;
};

// How cells look on this terminal.
struct Look {
    ColourDepth depth = ColourDepth::Sixteen;
    const Glyphs* glyphs = nullptr;
    std::string smacs, rmacs;
    Origin origin;
};

// Appends the shortest move of the cursor from where pen says it is; row
// and column are cells of the screen, placed at origin on the terminal.
void append_move(std::string& out, Pen& pen, int row, int column, Origin origin = {});
// Appends the bytes that draw the runs, updating pen.
void encode_runs(std::string& out, Pen& pen, const Look& look, std::span<const std::uint8_t> frame,
                 std::span<const Run> runs);

}  // namespace pc::terminal
