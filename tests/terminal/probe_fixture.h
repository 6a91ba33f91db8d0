// The terminal probe on a pseudo-terminal, read back through libvterm.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/probe.h"
#include "harness/screen_process.h"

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

class ProbeTerminal : public ScreenProcess {
public:
    explicit ProbeTerminal(const ProbeOptions& options = {});
    // The probe's whole first screen is there.
    bool wait_ready() { return wait_for([&] { return ready(); }); }
    bool ready() const;
    // Sends a key and waits until the probe shows one more key read (or
    // reads more); returns the code of the last.
    int key(std::string_view bytes, int reads = 1);

private:
    int count_ = 0;
};

// The probe's path, from the build.
const char* probe_path();
