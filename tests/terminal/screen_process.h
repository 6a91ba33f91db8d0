// A program on a pseudo-terminal, and the screen a real terminal emulator
// (libvterm) makes of what it writes.
#pragma once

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
    // A row and a cell of the program's 80x25 screen, where it stands on the terminal.
    std::string row(int row1) const;
    VtCell cell(int column1, int row1) const { return vt.cell(left + column1 - 1, top + row1 - 1); }

    pty::Process process;
    VtScreen vt;
    // Where the screen's top left cell stands on the terminal, 0-based; a
    // test that centres the screen says where it expects it.
    int top = 0, left = 0;

private:
    void feed();
    std::size_t fed_ = 0;
};
