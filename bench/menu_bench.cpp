// zorbel beside `dialog --menu` with the same items on 80x25 pseudo-terminals,
// the two (and the floor program) run in turns so that they meet the same
// load: start-up to the first complete frame, peak memory, bytes per Down
// key, CPU and bytes while idle, and the load of large menu files.
//
// The place part sets zorbel's figures in a 200x60 terminal (the screen
// centred) beside 80x25; the large part also times `zorbel --check` of the
// 1 MB and 4 MB menus beside their load.
//
//     menu_bench ZORBEL FLOOR [--runs N] [--blanker] [--only startup|keys|idle|large|place]
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/frame_need.h"
#include "bench/measure.h"
#include "harness/screen_process.h"
#include "harness/vterm_screen.h"
#include "pc/scripted/run_files.h"
#include "pc/scripted/temp_folder.h"

namespace {

constexpr std::string_view kDown = "\x1bOB";
constexpr std::string_view kUp = "\x1bOA";
constexpr int kFrameFloorBytes = 4000;

struct Setup {
    std::string zorbel, dialog, floor, work;
    int runs = 15;
    bool blanker = false;
    std::string only;   // one part of the benchmark, when set
};

// One program to start, and what shows that its first frame is complete:
// every marker on the screen (the floor: its 4000 bytes).
struct Target {
    std::string name;
    pty::Options options;
    std::vector<std::string> markers;
    // The emulated screen the markers are looked for on, when not the
    // terminal's size: one size for two targets makes the watch cost the same.
    int watch_columns = 0, watch_rows = 0;
};

double bench_ms(std::int64_t us) { return static_cast<double>(us) / 1000.0; }

std::string bench_find_on_path(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = std::min(dirs.find(':', start), dirs.size());
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

pty::Options bench_options(const Setup& s, std::vector<std::string> argv) {
    pty::Options o;
    o.argv = std::move(argv);
    o.env = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "NO_COLOR=", "DIALOGRC="};
    o.cwd = s.work;
    return o;
}

// "Job number 1" must not be found in "Job number 12".
bool bench_on_screen(const VtScreen& vt, std::string_view text, int columns = 80, int rows = 25) {
    for (int row = 0; row < rows; ++row) {
        std::string line = vt.row_text(row, columns);
        for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) {
            std::size_t after = at + text.size();
            if (after >= line.size() || !std::isdigit(static_cast<unsigned char>(line[after]))) return true;
        }
    }
    return false;
}

int bench_watch_columns(const Target& t) { return t.watch_columns ? t.watch_columns : t.options.columns; }
int bench_watch_rows(const Target& t) { return t.watch_rows ? t.watch_rows : t.options.rows; }

// The target's program, watched on an emulator of the target's watch size.
ScreenProcess bench_screen(const Target& t) { return ScreenProcess(bench_watch_columns(t), bench_watch_rows(t)); }

// Microseconds from the start to the first complete frame of the target
// started on s; -1 when none came. The emulator is fed only what arrived
// since the last look.
std::int64_t bench_first_frame_us(const Target& t, ScreenProcess& s) {
    return bench::time_to(s.process, [&](std::string_view output) {
        if (t.markers.empty()) return output.size() >= kFrameFloorBytes;
        s.feed();
        return std::all_of(t.markers.begin(), t.markers.end(), [&](const std::string& m) {
            return bench_on_screen(s.vt, m, bench_watch_columns(t), bench_watch_rows(t));
        });
    });
}

// The last of the items prefix1..prefixN that the settled first frame shows:
// it joins the hint row as the marker of a complete frame.
bool bench_calibrate(Target& t, const std::string& prefix, int count) {
    ScreenProcess s = bench_screen(t);
    if (!pty::spawn(s.process, t.options)) return false;
    if (bench_first_frame_us(t, s) < 0) return false;
    s.read_until_quiet(300);
    VtScreen vt(80, 25);
    vt.feed(s.process.output);
    for (int n = count; n >= 1; --n) {
        std::string item = prefix + std::to_string(n);
        if (bench_on_screen(vt, item)) {
            t.markers.push_back(item);
            return true;
        }
    }
    std::fprintf(stderr, "%s: no item shown:\n%s\n", t.name.c_str(), vt.text().c_str());
    return false;
}

struct Startup {
    std::vector<double> ms;
    long peak_kb = 0;
};

// Start-up of each target in turns; peak memory after the frame settled.
std::vector<Startup> bench_startups(const std::vector<Target>& targets, int runs) {
    std::vector<Startup> result(targets.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            ScreenProcess s = bench_screen(targets[i]);
            if (!pty::spawn(s.process, targets[i].options)) continue;
            std::int64_t us = bench_first_frame_us(targets[i], s);
            if (us < 0) {
                std::fprintf(stderr, "%s: no complete frame\n", targets[i].name.c_str());
                continue;
            }
            result[i].ms.push_back(bench_ms(us));
            s.read_until_quiet(150);
            pty::Usage usage;
            if (pty::sample(s.process.pid, usage)) result[i].peak_kb = std::max(result[i].peak_kb, usage.vm_hwm_kb);
        }
    }
    return result;
}

std::string bench_menu_file(const std::vector<std::string>& lines) {
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    return file;
}

Target bench_zorbel(const Setup& s, const std::string& menu) {
    return {"zorbel", bench_options(s, {s.zorbel, menu}), {"<F2> Calc"}};
}

// The menu of `count` items as a zorbel menu file and as dialog's arguments.
std::vector<Target> bench_menu_targets(const Setup& s, int count) {
    std::vector<std::string> lines = {"@$MAIN:Blue"};
    std::vector<std::string> argv = {s.dialog, "--menu", "MAIN", "22", "60", "16"};
    for (int i = 1; i <= count; ++i) {
        std::string text = "Job number " + std::to_string(i);
        lines.push_back(std::to_string(i) + ":" + text);
        argv.insert(argv.end(), {std::to_string(i), text});
    }
    std::string path = s.work + "/menu" + std::to_string(count) + ".mnu";
    pc::scripted::write_file(path, bench_menu_file(lines));
    return {bench_zorbel(s, path), {"dialog", bench_options(s, argv), {"<Cancel>"}}};
}

void bench_startup_figures(const Setup& s) {
    for (int count : {4, 500}) {
        std::vector<Target> targets = bench_menu_targets(s, count);
        for (Target& t : targets)
            if (!bench_calibrate(t, "Job number ", count)) return;
        targets.push_back({"floor", bench_options(s, {s.floor}), {}});
        std::vector<Startup> r = bench_startups(targets, s.runs);
        double z = bench::median(r[0].ms), d = bench::median(r[1].ms), f = bench::median(r[2].ms);
        std::printf("  start-up, %d lines: zorbel %.2f ms (best %.2f), dialog %.2f ms, floor %.2f ms;\n"
                    "    zorbel/dialog %.2f (goal <= 0.5), zorbel/floor %.2f (goal <= 1.3), dialog/floor %.2f\n",
                    count, z, *std::min_element(r[0].ms.begin(), r[0].ms.end()), d, f, z / d, z / f, d / f);
        std::printf("  peak memory (VmHWM), %d lines: zorbel %ld kB, dialog %ld kB, ratio %.2f (goal <= 1)\n",
                    count, r[0].peak_kb, r[1].peak_kb,
                    static_cast<double>(r[0].peak_kb) / static_cast<double>(r[1].peak_kb));
        std::fflush(stdout);
    }
}

// Bytes per Down key walking a 4-line list down and up; the median, so that
// a clock update landing in one key's count does not move it.
double bench_bytes_per_down(const Target& t) {
    ScreenProcess s = bench_screen(t);
    if (!pty::spawn(s.process, t.options)) return -1;
    if (bench_first_frame_us(t, s) < 0) return -1;
    s.read_until_quiet(300);
    std::vector<double> down;
    for (int i = 0; i < 12; ++i) {
        bool is_down = (i / 3) % 2 == 0;
        std::size_t n = bench::bytes_after(s.process, is_down ? kDown : kUp, 150);
        if (is_down) down.push_back(static_cast<double>(n));
    }
    return bench::median(down);
}

void bench_key_figures(const Setup& s) {
    std::vector<Target> targets = bench_menu_targets(s, 4);
    for (Target& t : targets)
        if (!bench_calibrate(t, "Job number ", 4)) return;
    double z = bench_bytes_per_down(targets[0]), d = bench_bytes_per_down(targets[1]);
    std::printf("  bytes per Down key, 4 lines: zorbel %.0f, dialog %.0f, ratio %.2f (goal <= 72 bytes)\n", z, d,
                z / d);
    std::fflush(stdout);
}

// Bytes of the whole first frame, once it settled.
std::size_t bench_first_frame_bytes(const Target& t) {
    ScreenProcess s = bench_screen(t);
    if (!pty::spawn(s.process, t.options)) return 0;
    if (bench_first_frame_us(t, s) < 0) return 0;
    s.read_until_quiet(300);
    return s.process.output.size();
}

// The same menu on 80x25 and centred on 200x60, in turns.
void bench_place_figures(const Setup& s) {
    std::vector<Target> targets = {bench_menu_targets(s, 4)[0]};
    if (!bench_calibrate(targets[0], "Job number ", 4)) return;
    // The presenter never wraps a line, so an 80x25 frame reads the same on
    // a larger emulated screen: both are watched on one of 200x60.
    targets[0].watch_columns = 200;
    targets[0].watch_rows = 60;
    targets.push_back(targets[0]);
    targets[1].name = "zorbel 200x60";
    targets[1].options.columns = 200;
    targets[1].options.rows = 60;
    std::vector<Startup> r = bench_startups(targets, s.runs);
    const double small = bench::median(r[0].ms), large = bench::median(r[1].ms);
    std::printf("  centred in 200x60 vs 80x25: first frame %.2f ms vs %.2f ms (ratio %.2f), %zu bytes vs %zu;\n"
                "    bytes per Down key %.0f vs %.0f\n",
                large, small, large / small, bench_first_frame_bytes(targets[1]), bench_first_frame_bytes(targets[0]),
                bench_bytes_per_down(targets[1]), bench_bytes_per_down(targets[0]));
    std::fflush(stdout);
}

// The screen's characters and attributes, to tell output that changed it.
std::string bench_snapshot(const VtScreen& vt) {
    std::string all;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            VtCell c = vt.cell(col, row);
            all += std::to_string(static_cast<std::uint32_t>(c.ch)) + "," + std::to_string(c.fg) + "," +
                   std::to_string(c.bg) + (c.bold ? "b" : "") + (c.underline ? "u" : "") + (c.blink ? "k" : "") +
                   (c.reverse ? "r" : "") + ";";
        }
    return all;
}

struct IdleFigures {
    double cpu_ms = 0;
    long wakeups = 0;
    std::size_t bytes = 0, idle_bytes = 0;   // idle: output after which the screen was the same
};

// A minute left alone: CPU, wake-ups, bytes written, and of those the bytes
// that changed nothing on the screen.
IdleFigures bench_idle(pty::Process& p) {
    std::size_t first_chunk = p.chunks.size();
    bench::Idle idle = bench::idle_for(p, 60);
    VtScreen vt(80, 25);
    std::size_t fed = first_chunk ? p.chunks[first_chunk - 1].end : 0;
    vt.feed(std::string_view(p.output).substr(0, fed));
    std::string before = bench_snapshot(vt);
    IdleFigures f{idle.cpu_seconds * 1000, idle.wakeups, idle.bytes, 0};
    for (std::size_t i = first_chunk; i < p.chunks.size(); ++i) {
        vt.feed(std::string_view(p.output).substr(fed, p.chunks[i].end - fed));
        std::string after = bench_snapshot(vt);
        if (after == before) f.idle_bytes += p.chunks[i].end - fed;
        fed = p.chunks[i].end;
        before = std::move(after);
    }
    return f;
}

void bench_print_idle(const char* what, const IdleFigures& z, const IdleFigures& d) {
    std::printf("  %s, a minute: zorbel %.2f ms CPU, %ld wake-ups, %zu bytes sent, %zu of them changing nothing "
                "(goal 0); dialog --menu %.2f ms CPU, %ld wake-ups, %zu bytes\n",
                what, z.cpu_ms, z.wakeups, z.bytes, z.idle_bytes, d.cpu_ms, d.wakeups, d.bytes);
    std::fflush(stdout);
}

void bench_idle_figures(const Setup& s) {
    pty::Process dialog;
    pty::spawn(dialog, bench_options(s, {s.dialog, "--menu", "Pick a job", "15", "50", "4", "1", "First job", "2",
                                         "Second job"}));
    pty::read_until(dialog, [] { return false; }, 2000);
    IdleFigures d = bench_idle(dialog);
    pty::kill(dialog);

    std::string menu = s.work + "/jobs.mnu";
    pc::scripted::write_file(menu, "@$Main:Blue\r\n1:First job\r\n2:Second job\r\nSub1:More jobs\r\n@$Sub1:Red\r\n3:Third job\r\n");
    pty::Process p;
    pty::spawn(p, bench_zorbel(s, menu).options);
    pty::read_until(p, [] { return false; }, 2000);
    if (p.output.find("First job") == std::string::npos) {
        std::printf("  idle: the menu did not show\n");
        return;
    }
    bench_print_idle("idle clock", bench_idle(p), d);
    if (!s.blanker) return;
    // The blanker starts after 3276 ticks (about 180 s) without a key.
    pty::read_until(p, [] { return false; }, static_cast<int>(185000 - (pty::now_us() - p.start_us) / 1000));
    if (p.output.find("Press Any Key") == std::string::npos) {
        std::printf("  screen blanker: did not start\n");
        return;
    }
    bench_print_idle("screen blanker", bench_idle(p), d);
}

// A menu file of about `kb` KB in sections of 20 lines, so that the figure
// is the load and not one huge list.
std::string bench_large_file(int kb) {
    std::vector<std::string> lines;
    std::size_t body = 0;
    for (int section = 0; body < static_cast<std::size_t>(kb) * 1024;) {
        if (lines.size() % 21 == 0)
            lines.push_back(++section > 1 ? "@$S" + std::to_string(section) + ":Blue" : "@$MAIN:Blue");
        else
            lines.push_back(std::to_string(lines.size() % 200 + 1) + ":Job line number " +
                            std::to_string(lines.size()));
        body += lines.back().size() + 2;
    }
    return bench_menu_file(lines);
}

// Milliseconds from the start of `zorbel --check path`, its report going to
// a file, to its end; -1 when it did not end. cpu: the seconds it used.
double bench_check_ms(const Setup& s, const std::string& path, double& cpu) {
    pty::Options o = bench_options(s, {s.zorbel, "--check", path});
    o.stdout_path = s.work + "/check.txt";
    pty::Process p;
    if (!pty::spawn(p, o) || !pty::wait_exit(p, 60000)) return -1;
    cpu = p.cpu_seconds;
    return bench_ms(pty::now_us() - p.start_us);
}

// The check of a menu file beside its load to the first frame; the goal:
// at most twice the load.
void bench_check_figures(const Setup& s, const std::string& what, const std::string& path, double load_ms) {
    std::vector<double> ms, cpu_ms;
    for (int run = 0; run < std::min(s.runs, 5); ++run) {
        double cpu = 0;
        ms.push_back(bench_check_ms(s, path, cpu));
        cpu_ms.push_back(cpu * 1000);
    }
    const double check = bench::median(ms);
    std::printf("  zorbel --check of %s: %.0f ms (CPU %.0f ms), first frame %.0f ms; ratio %.2f (goal <= 2)\n",
                what.c_str(), check, bench::median(cpu_ms), load_ms, check / load_ms);
    std::fflush(stdout);
}

void bench_large_figures(const Setup& s) {
    std::vector<double> ms;
    for (int kb : {256, 512, 1024}) {
        std::string path = s.work + "/big" + std::to_string(kb) + ".mnu";
        pc::scripted::write_file(path, bench_large_file(kb));
        std::vector<Target> targets = {bench_zorbel(s, path)};
        if (!bench_calibrate(targets[0], "Job line number ", 20)) return;
        ms.push_back(bench::median(bench_startups(targets, s.runs)[0].ms));
        std::printf("  menu file of %d KB: first frame in %.2f ms%s\n", kb, ms.back(),
                    kb == 1024 ? " (goal <= 100 ms)" : "");
    }
    std::printf("  growth: +%.2f ms from 256 to 512 KB, +%.2f ms from 512 KB to 1 MB (linear: twice as much)\n",
                ms[1] - ms[0], ms[2] - ms[1]);
    bench_check_figures(s, "the 1 MB menu", s.work + "/big1024.mnu", ms[2]);
    // The same kind of menu as large as the program reads (4 MB less a little).
    const std::string full = s.work + "/big4000.mnu";
    pc::scripted::write_file(full, bench_large_file(4000));
    std::vector<Target> full_target = {bench_zorbel(s, full)};
    if (!bench_calibrate(full_target[0], "Job line number ", 20)) return;
    const double full_ms = bench::median(bench_startups(full_target, s.runs)[0].ms);
    std::printf("  menu file of 4000 KB: first frame in %.2f ms\n", full_ms);
    bench_check_figures(s, "the 4 MB menu of 20-line sections (no finding)", full, full_ms);

    // The most lines 4 MB can hold: a header and 2,097,141 lines ":".
    std::string path = s.work + "/short.mnu";
    std::string file = "@$MAIN:Blue\n";
    for (int i = 0; i < 2097141; ++i) file += ":\n";
    pc::scripted::write_file(path, file);
    std::vector<Target> targets = {bench_zorbel(s, path)};
    targets[0].markers.push_back("MAIN");
    const Startup shortest = bench_startups(targets, std::min(s.runs, 5))[0];
    std::printf("  4 MB of short lines (2,097,141): first frame in %.0f ms (goal < 500), peak %.1f MB (goal <= 48)\n",
                bench::median(shortest.ms), static_cast<double>(shortest.peak_kb) / 1024.0);
    // Each of its lines names no section: 2,097,141 errors to report.
    bench_check_figures(s, "the 4 MB menu (an error on every line)", path, bench::median(shortest.ms));
}

}  // namespace

int main(int argc, char** argv) {
    Setup s;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--blanker") s.blanker = true;
        else if (a == "--runs" && i + 1 < argc) s.runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--only" && i + 1 < argc) s.only = argv[++i];
        else paths.push_back(std::filesystem::absolute(a).string());
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: %s ZORBEL FLOOR [--runs N] [--blanker] [--only startup|keys|idle|large|place]\n",
                     argv[0]);
        return 2;
    }
    s.zorbel = paths[0];
    s.floor = paths[1];
    s.dialog = bench_find_on_path("dialog");
    if (s.dialog.empty()) {
        std::fprintf(stderr, "dialog not found (tools/install-deps installs it)\n");
        return 1;
    }
    s.work = pc::scripted::make_temp_folder("menu_bench").string();
    if (s.work.empty()) return 1;
    // Present as a script would leave them: the colours file, no history.
    need::write_default_colours(s.work + "/ZORBEL.VID");

    std::printf("zorbel vs dialog --menu with the same items, 80x25 pseudo-terminal, medians of %d runs in turns\n",
                s.runs);
    const std::pair<const char*, void (*)(const Setup&)> parts[] = {
        {"startup", bench_startup_figures}, {"keys", bench_key_figures},
        {"idle", bench_idle_figures},       {"large", bench_large_figures},
        {"place", bench_place_figures}};
    for (const auto& [name, run] : parts)
        if (s.only.empty() || s.only == name) run(s);
    std::filesystem::remove_all(s.work);
    return 0;
}
