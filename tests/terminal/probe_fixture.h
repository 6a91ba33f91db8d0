// The terminal probe on a pseudo-terminal, read back through libvterm.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/pty_process.h"
#include "harness/vterm_screen.h"
#include "tests/terminal/probe.h"

struct ProbeOptions {
    std::string term = "xterm-256color";
    std::vector<std::string> env;    // more NAME=VALUE pairs
    int columns = 80, rows = 25;
    std::string stdout_path;
    bool utf8 = true;                // the locale (and the emulator)
    // A command that starts the probe, given its path as the last argument
    // (a shell, say); empty: the probe leads its own session.
    std::vector<std::string> launcher;
};

class ProbeTerminal {
public:
    explicit ProbeTerminal(const ProbeOptions& options = {});
    // Reads until cond holds on the screen; false after timeout_ms.
    bool wait_for(const std::function<bool()>& cond, int timeout_ms = 15000);
    // The probe's whole first screen is there.
    bool wait_ready() { return wait_for([&] { return ready(); }); }
    bool ready() const;
    // Sends a key and waits until the probe shows one more key read; returns its code.
    int key(std::string_view bytes);
    void send(std::string_view bytes) { pty::send(process, bytes); }
    void resize(int columns, int rows);
    bool wait_exit(int timeout_ms = 15000);
    std::string row(int row1) const { return vt.row_text(row1 - 1); }
    VtCell cell(int column1, int row1) const { return vt.cell(column1 - 1, row1 - 1); }

    pty::Process process;
    VtScreen vt;

private:
    void feed();
    std::size_t fed_ = 0;
    int count_ = 0;
};

// The probe's path, from the build.
const char* probe_path();
