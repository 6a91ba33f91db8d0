/*
 * Joins a program's raw output to the emulator's picture of it. Reading only lengthens
 * process.output; feed then passes on the part after fed_, so the waiting methods call it before
 * anyone looks at the screen.
 */
#include "harness/screen_process.h"

#include <sys/wait.h>

#include <algorithm>

void ScreenProcess::feed(std::size_t end) {
    // The default end, npos, becomes the output size. With 100 bytes fed, feed(130) passes on 30
    // more, and a smaller end does nothing.
    end = std::min(end, process.output.size());
    if (end > fed_) {
        vt.feed(std::string_view(process.output).substr(fed_, end - fed_));
        fed_ = end;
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
    // This reads the last output without feeding it, hence the feed that follows.
    const bool ended = pty::wait_exit(process, timeout_ms);
    feed();
    return ended;
}

std::string ScreenProcess::row(int row1) const {
    std::string out;
    for (int column1 = 1; column1 <= 80; ++column1) {
        // With left 20 and top 5, row(1) starts at the emulator's column 20 of row 5, both
        // 0-based.
        const char32_t ch = cell(column1, row1).ch;
        out += utf8_of(ch ? ch : U' ');
    }
    return out;
}

bool ScreenProcess::wait_text(std::string_view text, int timeout_ms) {
    return wait_for([&] { return vt.text().find(text) != std::string::npos; }, timeout_ms);
}

bool ScreenProcess::wait_output(std::string_view text, int timeout_ms) {
    return wait_for([&] { return process.output.find(text) != std::string::npos; }, timeout_ms);
}

void ScreenProcess::settle(int ms) {
    // Ends before ms only when the output does.
    wait_for([] { return false; }, ms);
}

int ScreenProcess::status() const {
    // Has a meaning once wait_exit returned true, as reaping fills wait_status.
    return WIFEXITED(process.wait_status) ? WEXITSTATUS(process.wait_status) : -1;
}

std::size_t ScreenProcess::count_output(std::string_view text) const {
    std::size_t count = 0;
    for (std::size_t at = process.output.find(text); at != std::string::npos;
         at = process.output.find(text, at + 1))
        ++count;
    return count;
}
