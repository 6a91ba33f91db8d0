#include "pc/terminal/presenter.h"

#include <poll.h>

#include <array>
#include <cstring>
#include <string>

#include "pc/pc.h"
#include "pc/terminal/input.h"
#include "pc/terminal/notice.h"
#include "pc/terminal/present.h"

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
const Caps* g_caps = nullptr;

int g_columns = -1, g_rows = -1;   // the terminal's size, -1 until asked or after SIGWINCH
bool g_size_asked = false;         // the terminal was asked once to grow
constexpr int kSizeAnswerMs = 100;

// One row short of the screen still shows it: 24 of its 25 rows.
bool presenter_large_enough(int& columns, int& rows) {
    if (g_columns < 0 && !tty_size(g_columns, g_rows)) g_columns = g_rows = 0;
    columns = g_columns;
    rows = g_rows;
    if (columns == 0) return true;   // no size to go by: assume it fits
    return columns >= kColumns && rows >= kRows - 1;
}

// Plain colours and the normal character set, before text of our own.
std::string presenter_plain() {
    std::string out(kPlainSgr);
    if (g_pen.acs) out += g_look.rmacs;
    g_pen = Pen{};
    return out;
}

// The notice a small terminal shows instead of the screen.
void presenter_notice(int columns, int rows) {
    tty_write(presenter_plain() + "\x1b[H\x1b[2J" + size_notice(columns, rows));
    presenter_invalidate();
}

// Leaves as a quit signal does: the backend's quit draws the last frame
// and gives the terminal back.
[[noreturn]] void presenter_quit() {
    if (pc::backend().quit) pc::backend().quit();
    pc::exit(0);
}

void presenter_resized() {
    g_columns = g_rows = -1;
    presenter_invalidate();
}

// An xterm of its own is asked once to grow to 80x25 (never to shrink),
// and given a moment to answer; the size it takes is kept after the end.
void presenter_ask_for_size(int columns, int rows) {
    if (g_size_asked || !g_caps->size_request || columns == 0) return;
    g_size_asked = true;
    tty_write("\x1b[8;" + std::to_string(std::max(rows, kRows)) + ";" +
              std::to_string(std::max(columns, kColumns)) + "t");
    const std::int64_t deadline = pc::monotonic_us() + kSizeAnswerMs * 1000;
    for (std::int64_t now = pc::monotonic_us(); now < deadline; now = pc::monotonic_us()) {
        pollfd fds[2] = {{tty_signal_fd(), POLLIN, 0}, input_poll_entry()};
        ::poll(fds, 2, static_cast<int>((deadline - now + 999) / 1000));
        if (fds[1].revents) input_take_pending();
        if (presenter_take_signals().resized) return;
    }
}

// Waits, keeping the program's state, until the terminal is large enough;
// typed keys are dropped, except Esc, which leaves.
void presenter_wait_for_size() {
    int columns = 0, rows = 0;
    if (!presenter_large_enough(columns, rows)) presenter_ask_for_size(columns, rows);
    while (!presenter_large_enough(columns, rows)) {
        presenter_notice(columns, rows);
        pollfd fds[2] = {{tty_fd(), POLLIN, 0}, {tty_signal_fd(), POLLIN, 0}};
        ::poll(fds, 2, input_deadline_ms());
        bool escape = false;
        if (!input_drop_keys(escape)) pc::exit(0);
        if (escape) presenter_quit();
        presenter_take_signals();
    }
}

// Centred in a larger terminal, unless the user keeps the top left corner.
// A terminal one row short shows rows 2-25, where the clock, the messages
// and the prompts are, or rows 1-24 while the focus is on row 1.
Origin presenter_place(int columns, int rows, int focus_row) {
    if (columns == 0) return {};
    Origin place;
    if (rows < kRows) place.top = focus_row == 0 ? 0 : -1;
    else if (g_caps->centred) place.top = (rows - kRows) / 2;
    if (g_caps->centred) place.left = (columns - kColumns) / 2;
    return place;
}

// Whether a row of the screen is on the terminal.
bool presenter_shown(int row) {
    const int line = g_look.origin.top + row;
    return g_rows <= 0 || (line >= 0 && line < g_rows);
}

// What Clear_Screen leaves: blanks in white or black on black.
bool presenter_blank(std::span<const std::uint8_t> frame) {
    for (std::size_t at = 0; at < kScreenBytes; at += 2) {
        const std::uint8_t c = frame[at], a = frame[at + 1] & 0x77;
        if ((c != ' ' && c != 0 && c != 0xFF) || (a != 0x07 && a != 0)) return false;
    }
    return true;
}

// A shown cursor stands where the program put it; a hidden one on the
// focus, still hidden.
void presenter_cursor(std::string& out, int focus_column, int focus_row) {
    const bool shown = cursor_on_page();
    int column = focus_column, row = focus_row;
    if (shown) get_cursor(column, row);
    if (presenter_shown(row)) append_move(out, g_pen, row, column, g_look.origin);
    if (!g_cursor_known || shown != g_cursor_shown) out += shown ? g_caps->cnorm : g_caps->civis;
    g_cursor_shown = shown;
    g_cursor_known = true;
}

}  // namespace

void presenter_leave_below() {
    int columns = 0, rows = 0;
    std::string out = presenter_plain();
    // Below row 25, or below the notice.
    if (presenter_large_enough(columns, rows))
        out += "\x1b[" + std::to_string(g_look.origin.top + kRows) + ";1H";
    tty_write(out + "\r\n");
}

void presenter_end() {
    int columns = 0, rows = 0;
    if (!presenter_large_enough(columns, rows)) return;
    // A program that ends on a clear screen leaves the shell at the top left
    // of a terminal in its own colours, whatever its size and placement.
    if (presenter_blank(std::span<const std::uint8_t>(g_last.data(), kScreenBytes)))
        tty_write(presenter_plain() + "\x1b[H\x1b[2J");
}

void presenter_start(const Caps& caps) {
    g_caps = &caps;
    g_look.depth = caps.depth;
    g_look.glyphs = &caps.glyphs;
    g_look.smacs = caps.smacs;
    g_look.rmacs = caps.rmacs;
}

SignalEvents presenter_take_signals() {
    const SignalEvents events = tty_take_signals();
    if (events.quit) presenter_quit();
    if (events.resized) presenter_resized();
    return events;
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
        presenter_large_enough(columns, rows);
    }
    // At 80x24 too an xterm of its own is asked once to take the whole screen.
    if (may_wait && columns > 0 && rows < kRows) {
        presenter_ask_for_size(columns, rows);
        if (!presenter_large_enough(columns, rows)) return presenter_draw(may_wait);
    }
    int focus_column = 0, focus_row = 0;
    get_focus(focus_column, focus_row);
    const Origin place = presenter_place(columns, rows, focus_row);
    // A 24-row terminal that shows other rows now is drawn whole.
    if (place != g_look.origin) g_full = true;
    std::span<const std::uint8_t> frame(video(), kScreenBytes);
    std::string out;
    std::vector<Run> runs;
    if (g_full) {
        // The margins are cleared here, in the terminal's own colours, and
        // never drawn on again.
        out = presenter_plain() + "\x1b[H\x1b[2J";
        g_look.origin = place;
        input_set_origin(g_look.origin);
        if (g_look.origin == Origin{}) g_pen.row = g_pen.column = 0;
        for (int row = 0; row < kRows; ++row) runs.push_back({row, 0, kColumns});
        g_full = false;
    } else if (std::memcmp(frame.data(), g_last.data(), kScreenBytes) != 0) {
        runs = diff_runs(frame, g_last, kMergeGap);
    }
    std::erase_if(runs, [](const Run& run) { return !presenter_shown(run.row); });
    encode_runs(out, g_pen, g_look, frame, runs);
    presenter_cursor(out, focus_column, focus_row);
    std::memcpy(g_last.data(), frame.data(), kScreenBytes);
    if (!out.empty() && !tty_write(out, input_wait_writable)) pc::exit(0);
}

}  // namespace pc::terminal
