// The calculator in zorbel on an 80x25 pseudo-terminal: bytes sent per key
// beside the least that the changed cells need (bench/frame_need.h), and the
// time from F2 to the calculator's first complete frame.
//
//     calculator_bench ZORBEL [--runs N]
//
// Both frames of a key's 50 ms flash count.
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/frame_need.h"

namespace {

// The default colours, as examples/ZORBEL.VID.
constexpr char kVideoFile[] = "\x17\x1F\x5F\x00\x10\x20\x30\x40\x50\x60\x70\xF0\x10\x00";
constexpr char kMenu[] = "@$MAIN:Blue\r\n1:WordPerfect\r\n2:Lotus 1-2-3\r\n";
constexpr std::string_view kF1 = "\x1bOP", kF2 = "\x1bOQ", kUp = "\x1bOA", kDown = "\x1bOB";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s ZORBEL [--runs N]\n", argv[0]);
        return 2;
    }
    const std::string zorbel = std::filesystem::absolute(argv[1]).string();
    int runs = 15;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    char work[] = "/tmp/calculator_bench.XXXXXX";
    if (!mkdtemp(work)) return 1;
    std::ofstream(std::string(work) + "/ZORBEL.VID", std::ios::binary).write(kVideoFile, sizeof kVideoFile - 1);
    std::ofstream(std::string(work) + "/menu.mnu", std::ios::binary) << kMenu;

    pty::Options options;
    options.argv = {zorbel, "menu.mnu"};
    options.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "NO_COLOR=", "PATH=/nonexistent"};
    options.cwd = work;
    pty::Process p;
    need::Screen_Watch w;
    if (!pty::spawn(p, options) ||
        !pty::read_until(p, [&] { return need::shows(p, w, "<F2> Calc"); }, 10000)) {
        std::fprintf(stderr, "zorbel did not show its menu\n");
        return 1;
    }
    need::settle(p, w);

    // F2 to the first complete frame: the picture's last row, its labels
    // and the display's 0.00.
    std::vector<double> open_ms;
    for (int run = 0; run < runs; ++run) {
        const std::int64_t start = pty::now_us();
        pty::send(p, kF2);
        const bool shown = pty::read_until(p, [&] {
            return need::shows(p, w, "Esc - Exit") && need::shows(p, w, "F9876543210") && need::shows(p, w, "0.00 ║");
        }, 5000);
        if (!shown) {
            std::fprintf(stderr, "the calculator did not show\n");
            return 1;
        }
        open_ms.push_back(static_cast<double>(pty::now_us() - start) / 1000.0);
        std::size_t least;
        if (run + 1 < runs) need::key(p, w, "\x1b", least);
    }
    need::settle(p, w);

    need::Figure digit, oper, scroll, move;
    std::size_t least = 0;
    for (int run = 0; run < runs; ++run) {
        need::key(p, w, "e", least);
        // Lines that differ, so that scrolling them changes the window.
        const char digit_key[] = {static_cast<char>('1' + run % 9), '\0'};
        need::measure(p, w, digit_key, digit);
        need::measure(p, w, "+", oper);
    }
    for (int run = 0; run < runs; ++run) {
        need::measure(p, w, kUp, scroll);
        need::key(p, w, kDown, least);
        need::measure(p, w, kF1, move);
        need::key(p, w, kF2, least);
    }
    pty::kill(p);
    std::filesystem::remove_all(work);

    std::printf("zorbel's calculator, 80x25 pseudo-terminal, medians of %d runs\n", runs);
    std::printf("  F2 to the calculator's first complete frame: %.2f ms (best %.2f)\n", need::median(open_ms),
                *std::min_element(open_ms.begin(), open_ms.end()));
    need::print("a digit (flash, display):", digit);
    need::print("an operator writing a tape line:", oper);
    need::print("a tape scroll step (Up):", scroll);
    need::print("F1 moving the picture:", move);
    return 0;
}
