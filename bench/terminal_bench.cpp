// The terminal backend against a floor program on an 80x25 pseudo-terminal:
// start-up to the first complete frame, bytes for a 16-cell attribute
// change, CPU and output while waiting idle.
#include <cstdio>
#include <string>

#include "bench/measure.h"
#include "harness/probe_screen.h"
#include "harness/screen_process.h"

namespace {

pty::Options bench_options(const char* path) {
    pty::Options o;
    o.argv = {path};
    o.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "NO_COLOR="};
    return o;
}

// Microseconds to the probe's complete first frame on s, started already.
std::int64_t bench_probe_frame_us(ScreenProcess& s) {
    // The bytes handed in are ignored: completeness is judged on the screen that s holds, so feed
    // must run before the check or the newest output would be missed.
    return bench::time_to(s.process, [&](std::string_view) {
        s.feed();
        return probe::first_screen_shown(s);
    });
}

// Each call starts a fresh process on a fresh screen; -1 stands for a failed start. The floor's
// frame is recognised by size alone, 4000 bytes, while the probe's is checked on the screen.
double bench_startup_ms(const char* path, bool probe) {
    ScreenProcess s(80, 25);
    if (!pty::spawn(s.process, bench_options(path))) return -1;
    std::int64_t us = probe ? bench_probe_frame_us(s)
                            : bench::time_to(s.process, [](std::string_view out) { return out.size() >= 4000; });
    return static_cast<double>(us) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROBE FLOOR\n", argv[0]);
        return 2;
    }
    const char* probe_path = argv[1];
    const char* floor_path = argv[2];
    constexpr int kRuns = 21;

    double probe_ms = bench::median_of(kRuns, [&] { return bench_startup_ms(probe_path, true); });
    double floor_ms = bench::median_of(kRuns, [&] { return bench_startup_ms(floor_path, false); });

    ScreenProcess probe_screen(80, 25);
    pty::Process& p = probe_screen.process;
    pty::spawn(p, bench_options(probe_path));
    // Called for its waiting, not its result: the start-up bytes must be out before the toggles
    // are counted.
    bench_probe_frame_us(probe_screen);
    std::string toggle(1, static_cast<char>(probe::kToggleKey));
    std::size_t visible = bench::bytes_after(p, toggle);
    // Toggled back without keeping the count, so that the measured pair below starts from the same
    // attribute as the first toggle did.
    bench::bytes_after(p, toggle);
    // Hidden, as a menu has it: no move back to the cursor.
    bench::bytes_after(p, std::string(1, static_cast<char>(probe::kCursorKey)));
    // Declarators are evaluated left to right, so on is the change and off the way back.
    std::size_t on = bench::bytes_after(p, toggle), off = bench::bytes_after(p, toggle);
    bench::Idle idle = bench::idle_for(p, 10);

    pty::Process f;
    pty::spawn(f, bench_options(floor_path));
    // The frame is waited for first, or its bytes would count as idle output.
    bench::time_to(f, [](std::string_view out) { return out.size() >= 4000; });
    bench::Idle floor_idle = bench::idle_for(f, 10);

    std::printf("terminal backend (terminal_probe) vs floor (one 4000-byte frame, then pause)\n");
    std::printf("  start-up to complete first frame: %.2f ms vs %.2f ms, ratio %.2f (goal <= 1.3)\n",
                probe_ms, floor_ms, probe_ms / floor_ms);
    std::printf("  bytes for one 16-cell line changing attribute: %zu on, %zu back (goal <= 36); "
                "%zu with the cursor shown\n", on, off, visible);
    std::printf("  idle 10 s: %.2f ms CPU, %zu bytes written (goal < 10 ms, 0 bytes); floor %.2f ms, %zu bytes\n",
                idle.cpu_seconds * 1000, idle.bytes, floor_idle.cpu_seconds * 1000, floor_idle.bytes);
    std::printf("  peak memory (VmHWM): %ld kB vs %ld kB\n", idle.vm_hwm_kb, floor_idle.vm_hwm_kb);
    // The start-up ratio is tested as a product: a floor of 2.00 ms allows the probe 2.60 ms.
    // Memory and the count with the cursor shown are printed but not judged.
    bool ok = probe_ms <= 1.3 * floor_ms && on <= 36 && off <= 36 && idle.cpu_seconds < 0.010 && idle.bytes == 0;
    std::printf("  %s\n", ok ? "all goals met" : "GOAL MISSED");
    return 0;
}
