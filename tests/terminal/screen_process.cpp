/*
 * Carries the program's output from the pseudo-terminal into the emulator. Reading adds to
 * process.output, and feed() passes on only what lies beyond fed_, so no byte is drawn twice.
 */
#include "tests/terminal/screen_process.h"

void ScreenProcess::feed() {
    if (process.output.size() > fed_) {
        vt.feed(std::string_view(process.output).substr(fed_));
        fed_ = process.output.size();
    }
}

bool ScreenProcess::wait_for(const std::function<bool()>& cond, int timeout_ms) {
    return pty::read_until(process, [&] { feed(); return cond(); }, timeout_ms);
}

void ScreenProcess::read_until_quiet(int quiet_ms) {
    while (pty::read_some(process, quiet_ms) > 0) {
    }
    feed();
}

void ScreenProcess::resize(int columns, int rows) {
    vt.resize(columns, rows);
    pty::resize(process, columns, rows);
}

bool ScreenProcess::wait_exit(int timeout_ms) {
    const bool ended = pty::wait_exit(process, timeout_ms);
    // Runs after a timeout too, so the screen shows how far the program came.
    feed();
    return ended;
}

std::string ScreenProcess::row(int row1) const {
    std::string out;
    for (int column1 = 1; column1 <= 80; ++column1) {
        const char32_t ch = cell(column1, row1).ch;
        out += utf8_of(ch ? ch : U' ');
    }
    return out;
}
