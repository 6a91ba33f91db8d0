// The calculator in zorbel on an 80x25 pseudo-terminal: bytes sent per key
// beside the least that the changed cells need (bench/frame_need.h), and the
// time from F2 to the calculator's first complete frame.
//
//     calculator_bench ZORBEL [--runs N]
//
// Both frames of a key's 50 ms flash count.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/frame_need.h"

namespace {

constexpr std::string_view kF1 = "\x1bOP", kF2 = "\x1bOQ", kUp = "\x1bOA", kDown = "\x1bOB";

}  // namespace

int main(int argc, char** argv) {
    need::Arguments arguments;
    if (!need::parse_arguments(argc, argv, 1, "ZORBEL", arguments)) return 2;
    const std::string& zorbel = arguments.programs[0];
    const int runs = arguments.runs;
    const std::string work = need::bench_folder("calculator_bench");
    if (work.empty()) return 1;

    pty::Options options;
    options.argv = {zorbel, "menu.mnu"};
    options.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "NO_COLOR=", "PATH=/nonexistent"};
    options.cwd = work;
    need::Screen_Watch w;
    if (!need::start(w, options, "<F2> Calc")) {
        std::fprintf(stderr, "zorbel did not show its menu\n");
        return 1;
    }
    pty::Process& p = w.screen.process;

    // F2 to the first complete frame: the picture's last row, its labels
    // and the display's 0.00.
    std::vector<double> open_ms;
    for (int run = 0; run < runs; ++run) {
        const std::int64_t start = pty::now_us();
        pty::send(p, kF2);
        const bool shown = pty::read_until(p, [&] {
            return need::shows(w, "Esc - Exit") && need::shows(w, "F9876543210") && need::shows(w, "0.00 ║");
        }, 5000);
        if (!shown) {
            std::fprintf(stderr, "the calculator did not show\n");
            return 1;
        }
        open_ms.push_back(static_cast<double>(pty::now_us() - start) / 1000.0);
        std::size_t least;
        if (run + 1 < runs) need::key(w, "\x1b", least);
    }
    need::settle(w);

    need::Figure digit, oper, scroll, move;
    std::size_t least = 0;
    for (int run = 0; run < runs; ++run) {
        need::key(w, "e", least);
        // Lines that differ, so that scrolling them changes the window.
        const char digit_key[] = {static_cast<char>('1' + run % 9), '\0'};
        need::measure(w, digit_key, digit);
        need::measure(w, "+", oper);
    }
    for (int run = 0; run < runs; ++run) {
        need::measure(w, kUp, scroll);
        need::key(w, kDown, least);
        need::measure(w, kF1, move);
        need::key(w, kF2, least);
    }
    pty::kill(p);
    std::filesystem::remove_all(work);

    std::printf("zorbel's calculator, 80x25 pseudo-terminal, medians of %d runs\n", runs);
    std::printf("  F2 to the calculator's first complete frame: %.2f ms (best %.2f)\n", bench::median(open_ms),
                *std::min_element(open_ms.begin(), open_ms.end()));
    need::print("a digit (flash, display):", digit);
    need::print("an operator writing a tape line:", oper);
    need::print("a tape scroll step (Up):", scroll);
    need::print("F1 moving the picture:", move);
    return 0;
}
