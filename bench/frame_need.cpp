/*
 * Prices the terminal output a key causes by replaying it chunk by chunk into an emulated 80x25
 * screen and costing the cells that differ from one chunk to the next. start and settle set the
 * baseline cells; key then moves that baseline and the pen forward with each chunk, so keys must
 * be measured in the order they are sent. measure gathers the pairs of sent and least bytes that
 * print reduces to medians.
 */
#include "bench/frame_need.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "pc/scripted/run_files.h"
#include "pc/scripted/temp_folder.h"

namespace need {

namespace {

// Compares the glyph and each attribute that need_sgr_bytes prices, so a cell that only changes
// colour still counts as changed.
bool need_same(const VtCell& a, const VtCell& b) {
    return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.underline == b.underline &&
           a.blink == b.blink && a.reverse == b.reverse;
}

// Counts the parameter's characters alone, without ESC [, semicolons or m. Colour 208 takes 5 + 3
// = 8; a negative colour is the terminal's default.
std::size_t need_colour_bytes(int colour, bool background) {
    if (colour < 0) return 2;                       // 39 / 49
    if (colour < 8) return 2;                       // 3N / 4N
    if (colour < 16) return background ? 3 : 2;     // 10N / 9N
    return 5 + std::to_string(colour).size();       // 38;5;N
}

// The shortest SGR that turns style a into style b; 0 when they are alike.
std::size_t need_sgr_bytes(const VtCell& a, const VtCell& b) {
    // From a plain cell to bold with foreground 1 the parts are 2 and 1, so the total is 3 + 1 + 3
    // = 7 bytes, as in ESC [31;1m.
    std::vector<std::size_t> parts;
    if (a.fg != b.fg) parts.push_back(need_colour_bytes(b.fg, false));
    if (a.bg != b.bg) parts.push_back(need_colour_bytes(b.bg, true));
    // Switching an attribute on takes one digit (1, 4, 5, 7), switching it off takes two (22, 24,
    // 25, 27).
    for (auto [was, is] : {std::pair{a.bold, b.bold}, {a.underline, b.underline}, {a.blink, b.blink},
                           {a.reverse, b.reverse}})
        if (was != is) parts.push_back(is ? 1 : 2);
    if (parts.empty()) return 0;
    std::size_t bytes = 3 + parts.size() - 1;       // ESC [ ... m and the semicolons
    for (std::size_t p : parts) bytes += p;
    return bytes;
}

// The shortest of an absolute move, a column move on the same row and a
// relative move along the row; none when the cursor is there already.
std::size_t need_move_bytes(const Pen& pen, int row, int column) {
    // Rows and columns count from 0 here and from 1 on the wire. From column 10 to 11 on row 4,
    // the absolute move takes 7 bytes, the column move 5 and the relative one 3, as a step of 1
    // needs no number.
    auto digits = [](int n) { return std::to_string(n).size(); };
    if (pen.row == row && pen.column == column) return 0;
    std::size_t best = 4 + digits(row + 1) + digits(column + 1);   // CSI r;c H
    if (pen.row == row && pen.column >= 0) {
        best = std::min(best, 3 + digits(column + 1));              // CSI c G
        const int step = std::abs(column - pen.column);
        best = std::min(best, step == 1 ? 3 : 3 + digits(step));     // CSI n C / D
    }
    return best;
}

}  // namespace

Cells cells_of(const VtScreen& vt) {
    Cells cells;
    // Row by row, because least_bytes finds a cell at row * 80 + column.
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) cells.push_back(vt.cell(column, row));
    return cells;
}

std::size_t least_bytes(const Cells& before, const Cells& after, Pen& pen) {
    std::size_t bytes = 0;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            const std::size_t at = static_cast<std::size_t>(row * 80 + column);
            if (need_same(before[at], after[at])) continue;
            bytes += need_move_bytes(pen, row, column);
            // With the style unknown even a plain cell needs a reset, hence at least the 3 bytes
            // of ESC [ m.
            if (!pen.style_known) bytes += std::max<std::size_t>(need_sgr_bytes(VtCell{}, after[at]), 3);
            else bytes += need_sgr_bytes(pen.style, after[at]);
            pen.style = after[at];
            pen.style_known = true;
            // An empty cell is priced as the space that would clear it.
            bytes += utf8_of(after[at].ch ? after[at].ch : U' ').size();
            pen.row = row;
            // Writing a glyph moves the cursor on by one, so the next cell of a run costs no move.
            pen.column = column + 1;
        }
    }
    return bytes;
}

// The text must lie within one row; a match across two rows is not found.
bool shows(Screen_Watch& w, std::string_view text) {
    w.screen.feed();
    for (int row = 0; row < 25; ++row)
        if (w.screen.vt.row_text(row).find(text) != std::string::npos) return true;
    return false;
}

bool start(Screen_Watch& w, const pty::Options& options, std::string_view text) {
    if (!pty::spawn(w.screen.process, options) ||
        !pty::read_until(w.screen.process, [&] { return shows(w, text); }, 10000))
        return false;
    settle(w);
    return true;
}

// The pen is left alone: after start it is still unknown, so the first changed cell pays for an
// absolute move and an SGR.
void settle(Screen_Watch& w) {
    w.screen.read_until_quiet(300);
    w.cells = cells_of(w.screen.vt);
}

std::size_t key(Screen_Watch& w, std::string_view key, std::size_t& least) {
    pty::Process& p = w.screen.process;
    // Taken before the key is sent, so that only chunks read afterwards are priced.
    const std::size_t first_chunk = p.chunks.size();
    const std::size_t bytes = bench::bytes_after(p, key, 300);
    least = 0;
    for (std::size_t i = first_chunk; i < p.chunks.size(); ++i) {
        // Feeding up to each chunk's end keeps the frames between: a cell that flashes and returns
        // is priced twice, where comparing only first and last would give 0.
        w.screen.feed(p.chunks[i].end);
        Cells now = cells_of(w.screen.vt);
        least += least_bytes(w.cells, now, w.pen);
        w.cells = std::move(now);
    }
    return bytes;
}

bool parse_arguments(int argc, char** argv, std::size_t count, const char* usage, Arguments& into) {
    if (static_cast<std::size_t>(argc) < count + 1) {
        std::fprintf(stderr, "usage: %s %s [--runs N]\n", argv[0], usage);
        return false;
    }
    // Absolute, since the benchmarks start the programs with the work folder as their current
    // directory.
    for (std::size_t i = 1; i <= count; ++i) into.programs.push_back(std::filesystem::absolute(argv[i]).string());
    // A value that is no number becomes 0 in atoi and is raised to 1, so there is at least one
    // run.
    for (int i = static_cast<int>(count) + 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") into.runs = std::max(1, std::atoi(argv[i + 1]));
    return true;
}

void write_default_colours(const std::string& path) {
    static constexpr char colours[] = "\x17\x1F\x5F\x00\x10\x20\x30\x40\x50\x60\x70\xF0\x10\x00";
    // The bytes include zeros, so the length comes from the array, less its terminator.
    pc::scripted::write_file(path, std::string_view(colours, sizeof colours - 1));
}

// Removing the folder is left to the caller.
std::string bench_folder(const char* name) {
    const std::string folder = pc::scripted::make_temp_folder(name).string();
    if (folder.empty()) return {};
    write_default_colours(folder + "/ZORBEL.VID");
    pc::scripted::write_file(folder + "/menu.mnu", "@$MAIN:Blue\r\n1:WordPerfect\r\n2:Lotus 1-2-3\r\n");
    return folder;
}

void measure(Screen_Watch& w, std::string_view key_bytes, Figure& into) {
    std::size_t least = 0;
    const std::size_t sent = key(w, key_bytes, least);
    into.sent.push_back(static_cast<double>(sent));
    into.least.push_back(static_cast<double>(least));
}

void print(const char* what, const Figure& f) {
    // The ratio is that of the two medians, not the median of each key's ratio.
    const double s = bench::median(f.sent), l = bench::median(f.least);
    std::printf("  %-34s %6.0f bytes, least %6.0f, ratio %.2f (goal <= 1.5)\n", what, s, l, s / l);
}

}  // namespace need
