// huepatch on an 80x25 pseudo-terminal: bytes sent per "+" beside the least
// that the changed cells need (bench/frame_need.h), and the time from the
// start to the first complete frame beside zorbel's, runs taken in turns.
//
//     huepatch_bench HUEPATCH ZORBEL [--runs N]
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/frame_need.h"

namespace {

pty::Options hue_options(const std::string& program, const std::string& argument, const std::string& work) {
    pty::Options options;
    options.argv = {program, argument};
    options.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "NO_COLOR=", "TMUX=", "STY="};
    options.cwd = work;
    return options;
}

// Milliseconds from the start to the frame that shows every text; -1 when
// it never came.
double hue_first_frame_ms(const pty::Options& options, std::initializer_list<std::string_view> texts) {
    need::Screen_Watch w;
    pty::Process& p = w.screen.process;
    if (!pty::spawn(p, options)) return -1;
    const bool shown = pty::read_until(p, [&] {
        return std::all_of(texts.begin(), texts.end(), [&](std::string_view t) { return need::shows(w, t); });
    }, 10000);
    const double ms = static_cast<double>(pty::now_us() - p.start_us) / 1000.0;
    pty::kill(p);
    return shown ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
    need::Arguments arguments;
    if (!need::parse_arguments(argc, argv, 2, "HUEPATCH ZORBEL", arguments)) return 2;
    const std::string& huepatch = arguments.programs[0];
    const std::string& zorbel = arguments.programs[1];
    const int runs = arguments.runs;
    const std::string work = need::bench_folder("huepatch_bench");
    if (work.empty()) return 1;
    const std::string vid = work + "/ZORBEL.VID";

    const pty::Options hue = hue_options(huepatch, "ZORBEL.VID", work);
    const pty::Options menu = hue_options(zorbel, "menu.mnu", work);
    std::vector<double> hue_ms, menu_ms;
    for (int run = 0; run < runs; ++run) {
        hue_ms.push_back(hue_first_frame_ms(hue, {"Editing video file", "<F1>   - HELP"}));
        menu_ms.push_back(hue_first_frame_ms(menu, {"<F2> Calc", "Lotus 1-2-3"}));
        // huepatch never ran to its end: the file stays as it was.
        need::write_default_colours(vid);
    }
    if (std::count(hue_ms.begin(), hue_ms.end(), -1.0) || std::count(menu_ms.begin(), menu_ms.end(), -1.0)) {
        std::fprintf(stderr, "a first frame never came\n");
        return 1;
    }

    need::Screen_Watch w;
    if (!need::start(w, hue, "<F1>   - HELP")) {
        std::fprintf(stderr, "huepatch did not show its screen\n");
        return 1;
    }
    need::Figure plus;
    for (int run = 0; run < runs; ++run) need::measure(w, "+", plus);
    pty::kill(w.screen.process);
    std::filesystem::remove_all(work);

    std::printf("huepatch, 80x25 pseudo-terminal, medians of %d runs\n", runs);
    const double hue_first = bench::median(hue_ms), menu_first = bench::median(menu_ms);
    std::printf("  start to the first complete frame: %.2f ms, zorbel's %.2f ms, ratio %.2f\n", hue_first,
                menu_first, hue_first / menu_first);
    need::print("\"+\" (value, stars, marker, sample):", plus);
    return 0;
}
