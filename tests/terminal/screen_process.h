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
    std::string row(int row1) const { return vt.row_text(row1 - 1); }
    VtCell cell(int column1, int row1) const { return vt.cell(column1 - 1, row1 - 1); }

    pty::Process process;
    VtScreen vt;

private:
    void feed();
    std::size_t fed_ = 0;
};
