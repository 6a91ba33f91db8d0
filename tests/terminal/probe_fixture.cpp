/*
 * Starts the probe on a pseudo-terminal with a fixed environment, then sends it keys and reads its
 * key count and last code back off the emulated screen.
 */
#include "tests/terminal/probe_fixture.h"

#include <cstdio>

#include "harness/probe_screen.h"

ProbeTerminal::ProbeTerminal(const ProbeOptions& options)
    : ScreenProcess(options.columns, options.rows, options.utf8) {
    pty::Options o;
    o.argv = options.launcher;
    o.argv.push_back(probe_path());
    // The options' own pairs are appended after these.
    o.env = {"TERM=" + options.term, std::string("LC_ALL=") + (options.utf8 ? "C.UTF-8" : "C"),
             "NO_COLOR=", "TMUX=", "STY=", "ASAN_OPTIONS=detect_leaks=0"};
    o.env.insert(o.env.end(), options.env.begin(), options.env.end());
    o.columns = options.columns;
    o.rows = options.rows;
    o.stdout_path = options.stdout_path;
    if (!pty::spawn(process, o)) ADD_FAILURE() << "cannot start " << probe_path();
}

bool ProbeTerminal::ready() const { return probe::first_screen_shown(*this); }

int ProbeTerminal::key(std::string_view bytes, int reads) {
    char want[32];
    // The total covers all calls: after two single keys, the next waits for 3, padded to width
    // five so 13 cannot match.
    count_ += reads;
    std::snprintf(want, sizeof want, "Count: %5d", count_);
    send(bytes);
    if (!wait_for([&] { return row(probe::kCountRow).find(want) != std::string::npos; }, 5000)) return -99999;
    std::string line = row(probe::kCodeRow);
    std::size_t at = line.find("Code:");
    // Skips the five characters of "Code:"; atoi passes blanks and takes a minus sign, so -83
    // survives.
    return at == std::string::npos ? -99999 : std::atoi(line.c_str() + at + 5);
}

const char* probe_path() { return ZORBEL_PROBE_PATH; }
