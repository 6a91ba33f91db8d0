// Figures that every pseudo-terminal benchmark takes the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/pty_process.h"

namespace bench {

using pty::Process;

// Start-up: microseconds from spawn to the chunk of output after which
// complete(output) first holds; -1 when it never did within timeout_ms.
// The process is left running.
std::int64_t time_to(Process& p, const std::function<bool(std::string_view)>& complete,
                     int timeout_ms = 10000);

// Bytes the program writes after keys until it has been quiet for quiet_ms.
std::size_t bytes_after(Process& p, std::string_view keys, int quiet_ms = 300);

// CPU seconds, wake-ups and bytes written while the program is left alone.
struct Idle {
    double cpu_seconds = 0;
    std::size_t bytes = 0;
    long vm_hwm_kb = 0;
    long wakeups = 0;
};
Idle idle_for(Process& p, int seconds);

// The middle value (the upper of the two middle ones); 0 when there is none.
double median(std::vector<double> values);
// The median of runs of a measurement.
double median_of(int runs, const std::function<double()>& measure);

}  // namespace bench
