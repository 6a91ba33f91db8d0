/*
 * Turns the differences between two frames, a character and an attribute byte per cell, into
 * terminal output. diff_runs finds the changed stretches; encode_runs draws them, calling
 * append_move before each. Both emitters leave out what the pen says the terminal already has, so
 * the pen must be reset after any other output.
 */
#include "pc/terminal/present.h"

#include <utility>

namespace pc::terminal {

std::vector<Run> diff_runs(std::span<const std::uint8_t> frame, std::span<const std::uint8_t> last,
                           int merge_gap) {
    std::vector<Run> runs;
    for (int row = 0; row < kRows; ++row) {
        const std::size_t base = static_cast<std::size_t>(row) * kColumns * 2;
        auto differs = [&](int column) {
            std::size_t at = base + static_cast<std::size_t>(column) * 2;
            return frame[at] != last[at] || frame[at + 1] != last[at + 1];
        };
        int open = -1, last_changed = -1;
        for (int column = 0; column < kColumns; ++column) {
            if (!differs(column)) continue;
            // With merge_gap 3, changes at columns 10 and 14 are 3 apart and share one run of
            // length 5; at 10 and 15 the gap is 4 and the first run closes.
            if (open >= 0 && column - last_changed - 1 > merge_gap) {
                runs.push_back({row, open, last_changed - open + 1});
                open = -1;
            }
            if (open < 0) open = column;
            last_changed = column;
        }
        if (open >= 0) runs.push_back({row, open, last_changed - open + 1});
    }
    return runs;
}

void append_move(std::string& out, Pen& pen, int row, int column, Origin origin) {
    if (pen.row == row && pen.column == column) return;
    // Terminal lines and columns, 1-based.
    const int line = origin.top + row + 1, place = origin.left + column + 1;
    std::string best = place == 1 ? (line == 1 ? std::string("\x1b[H") : "\x1b[" + std::to_string(line) + "H")
                                  : "\x1b[" + std::to_string(line) + ";" + std::to_string(place) + "H";
    auto consider = [&](std::string candidate) {
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    if (pen.row == row) {
        if (place == 1) consider("\r");
        consider("\x1b[" + std::to_string(place) + "G");
        if (column > pen.column && pen.column < kColumns) {
            int n = column - pen.column;
            consider(n == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(n) + "C");
        }
    } else if (pen.row >= 0 && pen.row + 1 == row && place == 1) {
        // CR returns to the terminal's first column, not the screen's, so a left margin rules this
        // form out.
        consider("\r\n");
    }
    out += best;
    pen.row = row;
    pen.column = column;
}

void encode_runs(std::string& out, Pen& pen, const Look& look, std::span<const std::uint8_t> frame,
                 std::span<const Run> runs) {
    static const Glyph kBlank{" ", false};
    for (const Run& run : runs) {
        append_move(out, pen, run.row, run.column, look.origin);
        for (int column = run.column; column < run.column + run.length; ++column) {
            std::size_t at = (static_cast<std::size_t>(run.row) * kColumns + column) * 2;
            Style style = style_for(frame[at + 1], look.depth);
            const Glyph& glyph = style.hidden ? kBlank : (*look.glyphs)[frame[at]];
            append_sgr(out, pen.style, pen.style_known, style);
            pen.style = style;
            pen.style_known = true;
            if (glyph.acs != pen.acs) {
                out += glyph.acs ? look.smacs : look.rmacs;
                pen.acs = glyph.acs;
            }
            out += glyph.bytes;
        }
        // Counts cells, not bytes, so each glyph must fill exactly one column. A run to the row's
        // end leaves 80, which matches no cell, so the next move is not skipped.
        pen.column = run.column + run.length;
    }
}

}  // namespace pc::terminal
