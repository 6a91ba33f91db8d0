/*
 * Takes timings, byte counts and idle usage from a running program by reading its pseudo-terminal
 * and looking at the output and chunks recorded in Process.
 */
#include "bench/measure.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace bench {

using pty::now_us;
using pty::read_some;

// The predicate sees all output so far, after each read that brought some. The result is the last
// chunk's arrival time, so the predicate's own cost in that look is left out.
std::int64_t time_to(Process& p, const std::function<bool(std::string_view)>& complete, int timeout_ms) {
    std::int64_t deadline = now_us() + static_cast<std::int64_t>(timeout_ms) * 1000;
    while (now_us() < deadline && !p.eof) {
        if (read_some(p, 100) == 0) continue;
        if (complete(p.output)) return p.chunks.back().at_us;
    }
    return -1;
}

std::size_t bytes_after(Process& p, std::string_view keys, int quiet_ms) {
    std::size_t before = p.output.size();
    pty::send(p, keys);
    // Each chunk restarts the quiet period.
    while (read_some(p, quiet_ms) > 0) {
    }
    return p.output.size() - before;
}

Idle idle_for(Process& p, int seconds) {
    pty::Usage start, end;
    pty::sample(p.pid, start);
    std::size_t before = p.output.size();
    std::int64_t deadline = now_us() + static_cast<std::int64_t>(seconds) * 1000000;
    // Rounded up to a whole millisecond, so the wait is never 0: 400 us left gives 1 ms.
    for (std::int64_t left; (left = deadline - now_us()) > 0;) read_some(p, static_cast<int>(left / 1000 + 1));
    pty::sample(p.pid, end);
    return {end.cpu_seconds - start.cpu_seconds, p.output.size() - before, end.vm_hwm_kb,
            end.wakeups - start.wakeups};
}

// Sorts its own copy; of four values it takes index 2, the third.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double median_of(int runs, const std::function<double()>& measure) {
    std::vector<double> values;
    for (int i = 0; i < runs; ++i) values.push_back(measure());
    return median(std::move(values));
}

}  // namespace bench
