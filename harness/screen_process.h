// A program on a pseudo-terminal, and the screen a real terminal emulator
// (libvterm) makes of what it writes: for the real-terminal tests and the
// benchmarks alike.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "harness/pty_process.h"
#include "harness/vterm_screen.h"

class ScreenProcess {
public:
    ScreenProcess(int columns, int rows, bool utf8 = true) : vt(columns, rows, utf8) {}
    // Reads until cond holds; false after timeout_ms.
    bool wait_for(const std::function<bool()>& cond, int timeout_ms = 15000);
    void send(std::string_view bytes) { pty::send(process, bytes); }
    void resize(int columns, int rows);
    // Reads until nothing has come for quiet_ms.
    void read_until_quiet(int quiet_ms);
    // True when it ended in time; the screen then holds all it wrote.
    bool wait_exit(int timeout_ms = 15000);
    // Reads until the screen shows text; false after timeout_ms.
    bool wait_text(std::string_view text, int timeout_ms = 10000);
    // Reads until the bytes sent to the terminal hold text.
    bool wait_output(std::string_view text, int timeout_ms = 10000);
    // Reads for ms, whatever comes.
    void settle(int ms);
    // The exit status; -1 when it did not end by exit.
    int status() const;
    std::string screen() const { return vt.text(); }
    // How often text was sent to the terminal.
    std::size_t count_output(std::string_view text) const;
    // Feeds the emulator what the program wrote up to output byte end (all
    // that came, by default) and was not fed yet.
    void feed(std::size_t end = std::string::npos);
    // A row and a cell of the program's 80x25 screen, where it stands on the terminal.
    std::string row(int row1) const;
    VtCell cell(int column1, int row1) const { return vt.cell(left + column1 - 1, top + row1 - 1); }

    pty::Process process;
    VtScreen vt;
    // Where the screen's top left cell stands on the terminal, 0-based; a
    // test that centres the screen says where it expects it.
    int top = 0, left = 0;

private:
    std::size_t fed_ = 0;
};
