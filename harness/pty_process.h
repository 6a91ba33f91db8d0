// A program on a pseudo-terminal, for benchmarks and real-terminal tests:
// start it with a size and environment, read its output with timestamps,
// send keys, resize, and read its CPU time and peak memory from /proc.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pty {

std::int64_t now_us();   // monotonic

struct Options {
    std::vector<std::string> argv;
    // NAME=VALUE pairs set over the inherited environment; NAME= alone removes it.
    std::vector<std::string> env;
    int columns = 80, rows = 25;
    std::string stdout_path;   // empty: standard output is the terminal
    std::string cwd;           // empty: the caller's
    // false: the program runs in a session of its own without a controlling
    // terminal (a daemon's child, say), the terminal still on its standard
    // descriptors. Its status comes through a parent that waits for it.
    bool controlling_terminal = true;
    // The terminal answers a status request (CSI 5 n) with CSI 0 n, as
    // terminals do; false: one that never answers.
    bool answers_status = true;
};

struct Chunk {
    std::int64_t at_us;        // since the start
    std::size_t end;           // output size after this chunk
};

struct Process {
    pid_t pid = -1;
    int master = -1;
    std::int64_t start_us = 0;
    std::string output;        // every byte read so far
    std::vector<Chunk> chunks;
    bool eof = false;
    bool answers_status = true;
    std::size_t status_scanned = 0;   // output before this was looked at for status requests
    // After it ended: exit status (waitpid form) and the CPU it used.
    int wait_status = 0;
    double cpu_seconds = 0;
    long max_rss_kb = 0;

    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();
};

// Starts the program; false with errno set when it could not.
bool spawn(Process& p, const Options& options);
// Reads what arrives within timeout_ms (one read after one poll); returns
// the byte count, 0 on timeout or end of output.
std::size_t read_some(Process& p, int timeout_ms);
// Reads until done() holds or timeout_ms passes; returns done().
bool read_until(Process& p, const std::function<bool()>& done, int timeout_ms);
void send(Process& p, std::string_view bytes);
void resize(Process& p, int columns, int rows);
void close_terminal(Process& p);
// Waits for the end (reading output meanwhile); true when it ended in time.
bool wait_exit(Process& p, int timeout_ms);
// Ends it with SIGKILL when it still runs, and reaps it.
void kill(Process& p);

// CPU seconds (user + system) and peak resident memory (VmHWM) of a running process.
struct Usage {
    double cpu_seconds = 0;
    long vm_hwm_kb = 0;
    long wakeups = 0;          // voluntary context switches: each sleep it woke from
};
bool sample(pid_t pid, Usage& usage);

}  // namespace pty
