// The visible 80x25 of video memory on the terminal, sent as differences.
#include <poll.h>

#include <array>
#include <cstring>
#include <string>

#include "pc/pc.h"
#include "pc/terminal/backend.h"
#include "pc/terminal/present.h"
#include "pc/terminal/tty.h"

namespace pc::terminal {

namespace {

// Unchanged cells re-sent rather than moved over.
constexpr int kMergeGap = 3;

std::array<std::uint8_t, kScreenBytes> g_last{};
bool g_full = true;            // the terminal's contents are unknown
bool g_cursor_shown = true;    // what the terminal was last told
bool g_cursor_known = false;
Pen g_pen;
Look g_look;

int g_columns = -1, g_rows = -1;   // the terminal's size, -1 until asked or after SIGWINCH

bool presenter_large_enough(int& columns, int& rows) {
    if (g_columns < 0 && !tty_size(g_columns, g_rows)) g_columns = g_rows = 0;
    columns = g_columns;
    rows = g_rows;
    if (columns == 0) return true;   // no size to go by: assume it fits
    return columns >= kColumns && rows >= kRows;
}

// The one-line notice a small terminal shows instead of the screen.
void presenter_notice(int columns, int rows) {
    std::string text = "Needs an 80x25 terminal; this one is " + std::to_string(columns) + "x" +
                       std::to_string(rows) + ".";
    if (static_cast<int>(text.size()) > columns) text.resize(static_cast<std::size_t>(columns));
    std::string out = "\x1b[0m";
    if (g_pen.acs) out += g_look.rmacs;
    out += "\x1b[H\x1b[2J" + text;
    tty_write(out);
    presenter_invalidate();
}

// Waits, keeping the program's state, until the terminal is large enough.
void presenter_wait_for_size() {
    int columns = 0, rows = 0;
    while (!presenter_large_enough(columns, rows)) {
        presenter_notice(columns, rows);
        pollfd fds[2] = {{tty_fd(), POLLIN, 0}, {tty_signal_fd(), POLLIN, 0}};
        ::poll(fds, 2, -1);
        if (fds[0].revents && !input_discard()) backend_exit(0);
        SignalEvents events = tty_take_signals();
        if (events.quit) backend_exit(0);
        if (events.resized) presenter_resized();
    }
}

void presenter_cursor(std::string& out) {
    int column = 0, row = 0;
    get_cursor(column, row);
    // A cursor off the page is not seen, as on the PC.
    bool shown = !(cursor_shape() & 0x2000) && column < kColumns && row < kRows;
    if (shown) append_move(out, g_pen, row, column);
    if (!g_cursor_known || shown != g_cursor_shown) out += shown ? g_caps.cnorm : g_caps.civis;
    g_cursor_shown = shown;
    g_cursor_known = true;
}

}  // namespace

void presenter_start() {
    g_look.depth = g_caps.depth;
    g_look.glyphs = &g_caps.glyphs;
    g_look.smacs = g_caps.smacs;
    g_look.rmacs = g_caps.rmacs;
}

void presenter_resized() {
    g_columns = g_rows = -1;
    presenter_invalidate();
}

void presenter_invalidate() {
    g_full = true;
    g_cursor_known = false;
}

void presenter_draw(bool may_wait) {
    int columns = 0, rows = 0;
    if (!presenter_large_enough(columns, rows)) {
        if (!may_wait) return;
        presenter_wait_for_size();
    }
    std::span<const std::uint8_t> frame(video(), kScreenBytes);
    std::string out;
    std::vector<Run> runs;
    if (g_full) {
        out = "\x1b[0m";
        if (g_pen.acs) out += g_look.rmacs;
        out += "\x1b[H\x1b[2J";
        g_pen = Pen{};
        g_pen.row = g_pen.column = 0;
        for (int row = 0; row < kRows; ++row) runs.push_back({row, 0, kColumns});
        g_full = false;
    } else if (std::memcmp(frame.data(), g_last.data(), kScreenBytes) != 0) {
        runs = diff_runs(frame, g_last, kMergeGap);
    }
    encode_runs(out, g_pen, g_look, frame, runs);
    presenter_cursor(out);
    std::memcpy(g_last.data(), frame.data(), kScreenBytes);
    if (!out.empty() && !tty_write(out)) backend_exit(0);
}

}  // namespace pc::terminal
