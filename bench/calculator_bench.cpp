// The calculator in zorbel on an 80x25 pseudo-terminal: bytes sent per key
// beside the least that the changed cells need, and the time from F2 to the
// calculator's first complete frame.
//
//     calculator_bench ZORBEL [--runs N]
//
// The least need of a frame: for each run of adjacent changed cells, one
// cursor move (the shortest of CSI row;column H, CSI column G and a
// relative CSI n C/D from where the last run ended), one SGR for each change
// of attribute (only the parameters that change, carried from the last
// frame), and the glyphs' UTF-8.
// A key's need is the sum over every frame it caused, so both frames of a
// key's 50 ms flash count.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "harness/vterm_screen.h"

namespace {

// The default colours, as examples/ZORBEL.VID.
constexpr char kVideoFile[] = "\x17\x1F\x5F\x00\x10\x20\x30\x40\x50\x60\x70\xF0\x10\x00";
constexpr char kMenu[] = "@$MAIN:Blue\r\n1:WordPerfect\r\n2:Lotus 1-2-3\r\n";
constexpr std::string_view kF1 = "\x1bOP", kF2 = "\x1bOQ", kUp = "\x1bOA", kDown = "\x1bOB";

using Cells = std::vector<VtCell>;

Cells calc_cells(const VtScreen& vt) {
    Cells cells;
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) cells.push_back(vt.cell(column, row));
    return cells;
}

bool calc_same(const VtCell& a, const VtCell& b) {
    return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.underline == b.underline &&
           a.blink == b.blink && a.reverse == b.reverse;
}

std::size_t calc_colour_bytes(int colour, bool background) {
    if (colour < 0) return 2;                       // 39 / 49
    if (colour < 8) return 2;                       // 3N / 4N
    if (colour < 16) return background ? 3 : 2;     // 10N / 9N
    return 5 + std::to_string(colour).size();       // 38;5;N
}

// The shortest SGR that turns style a into style b; 0 when they are alike.
std::size_t calc_sgr_bytes(const VtCell& a, const VtCell& b) {
    std::vector<std::size_t> parts;
    if (a.fg != b.fg) parts.push_back(calc_colour_bytes(b.fg, false));
    if (a.bg != b.bg) parts.push_back(calc_colour_bytes(b.bg, true));
    for (auto [was, is] : {std::pair{a.bold, b.bold}, {a.underline, b.underline}, {a.blink, b.blink},
                           {a.reverse, b.reverse}})
        if (was != is) parts.push_back(is ? 1 : 2);
    if (parts.empty()) return 0;
    std::size_t bytes = 3 + parts.size() - 1;       // ESC [ ... m and the semicolons
    for (std::size_t p : parts) bytes += p;
    return bytes;
}

// What the terminal was last told, carried from frame to frame.
struct Pen {
    int row = -1, column = -1;   // -1: unknown
    bool style_known = false;
    VtCell style;
};

// The shortest of an absolute move, a column move on the same row and a
// relative move along the row; none when the cursor is there already.
std::size_t calc_move_bytes(const Pen& pen, int row, int column) {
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

// The least bytes that take the terminal from `before` to `after`.
std::size_t calc_least_bytes(const Cells& before, const Cells& after, Pen& pen) {
    std::size_t bytes = 0;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            const std::size_t at = static_cast<std::size_t>(row * 80 + column);
            if (calc_same(before[at], after[at])) continue;
            bytes += calc_move_bytes(pen, row, column);
            if (!pen.style_known) bytes += std::max<std::size_t>(calc_sgr_bytes(VtCell{}, after[at]), 3);
            else bytes += calc_sgr_bytes(pen.style, after[at]);
            pen.style = after[at];
            pen.style_known = true;
            bytes += utf8_of(after[at].ch ? after[at].ch : U' ').size();
            pen.row = row;
            pen.column = column + 1;
        }
    }
    return bytes;
}

struct Screen_Watch {
    VtScreen vt{80, 25};
    std::size_t fed = 0;
    Cells cells;
    Pen pen;
};

// Sends the key and reads until the program has been quiet for 300 ms;
// returns the bytes sent and, through `least`, the least need of every
// frame (chunk) that followed.
std::size_t calc_key(pty::Process& p, Screen_Watch& w, std::string_view key, std::size_t& least) {
    const std::size_t first_chunk = p.chunks.size();
    const std::size_t bytes = pty::bytes_after(p, key, 300);
    least = 0;
    for (std::size_t i = first_chunk; i < p.chunks.size(); ++i) {
        w.vt.feed(std::string_view(p.output).substr(w.fed, p.chunks[i].end - w.fed));
        w.fed = p.chunks[i].end;
        Cells now = calc_cells(w.vt);
        least += calc_least_bytes(w.cells, now, w.pen);
        w.cells = std::move(now);
    }
    return bytes;
}

bool calc_shows(const VtScreen& vt, std::string_view text) {
    for (int row = 0; row < 25; ++row)
        if (vt.row_text(row).find(text) != std::string::npos) return true;
    return false;
}

double calc_median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Figure {
    std::vector<double> sent, least;
};

void calc_print(const char* what, const Figure& f) {
    const double sent = calc_median(f.sent), least = calc_median(f.least);
    std::printf("  %-34s %6.0f bytes, least %6.0f, ratio %.2f (goal <= 1.5)\n", what, sent, least, sent / least);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ZORBEL [--runs N]\n", argv[0]);
        return 2;
    }
    const std::string zorbel = std::filesystem::absolute(argv[1]).string();
    int runs = 15;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    char work[] = "/tmp/calculator_bench.XXXXXX";
    if (!mkdtemp(work)) return 1;
    std::ofstream(std::string(work) + "/ZORBEL.VID", std::ios::binary).write(kVideoFile, sizeof kVideoFile - 1);
    std::ofstream(std::string(work) + "/menu.mnu", std::ios::binary) << kMenu;

    pty::Options options;
    options.argv = {zorbel, "menu.mnu"};
    options.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "NO_COLOR=", "PATH=/nonexistent"};
    options.cwd = work;
    pty::Process p;
    Screen_Watch w;
    if (!pty::spawn(p, options) ||
        !pty::read_until(p, [&] { w.vt.feed(std::string_view(p.output).substr(w.fed)); w.fed = p.output.size();
                                  return calc_shows(w.vt, "<F2> Calc"); }, 10000)) {
        std::fprintf(stderr, "zorbel did not show its menu\n");
        return 1;
    }
    while (pty::read_some(p, 300) > 0) {
    }
    w.vt.feed(std::string_view(p.output).substr(w.fed));
    w.fed = p.output.size();
    w.cells = calc_cells(w.vt);

    // F2 to the first complete frame: the picture's last row, its labels
    // and the display's 0.00.
    std::vector<double> open_ms;
    for (int run = 0; run < runs; ++run) {
        const std::int64_t start = pty::now_us();
        pty::send(p, kF2);
        const bool shown = pty::read_until(p, [&] {
            w.vt.feed(std::string_view(p.output).substr(w.fed));
            w.fed = p.output.size();
            return calc_shows(w.vt, "Esc - Exit") && calc_shows(w.vt, "F9876543210") && calc_shows(w.vt, "0.00 ║");
        }, 5000);
        if (!shown) {
            std::fprintf(stderr, "the calculator did not show\n");
            return 1;
        }
        open_ms.push_back(static_cast<double>(pty::now_us() - start) / 1000.0);
        std::size_t least;
        if (run + 1 < runs) calc_key(p, w, "\x1b", least);
    }
    while (pty::read_some(p, 300) > 0) {
    }
    w.vt.feed(std::string_view(p.output).substr(w.fed));
    w.fed = p.output.size();
    w.cells = calc_cells(w.vt);

    Figure digit, oper, scroll, move;
    std::size_t least = 0;
    for (int run = 0; run < runs; ++run) {
        calc_key(p, w, "e", least);
        // Lines that differ, so that scrolling them changes the window.
        const char digit_key[] = {static_cast<char>('1' + run % 9), '\0'};
        digit.sent.push_back(static_cast<double>(calc_key(p, w, digit_key, least)));
        digit.least.push_back(static_cast<double>(least));
        oper.sent.push_back(static_cast<double>(calc_key(p, w, "+", least)));
        oper.least.push_back(static_cast<double>(least));
    }
    for (int run = 0; run < runs; ++run) {
        scroll.sent.push_back(static_cast<double>(calc_key(p, w, kUp, least)));
        scroll.least.push_back(static_cast<double>(least));
        calc_key(p, w, kDown, least);
        move.sent.push_back(static_cast<double>(calc_key(p, w, kF1, least)));
        move.least.push_back(static_cast<double>(least));
        calc_key(p, w, kF2, least);
    }
    pty::kill(p);
    std::filesystem::remove_all(work);

    std::printf("zorbel's calculator, 80x25 pseudo-terminal, medians of %d runs\n", runs);
    std::printf("  F2 to the calculator's first complete frame: %.2f ms (best %.2f)\n", calc_median(open_ms),
                *std::min_element(open_ms.begin(), open_ms.end()));
    calc_print("a digit (flash, display):", digit);
    calc_print("an operator writing a tape line:", oper);
    calc_print("a tape scroll step (Up):", scroll);
    calc_print("F1 moving the picture:", move);
    return 0;
}
