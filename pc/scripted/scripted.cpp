#include "pc/scripted/scripted.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "pc/civil_date.h"
#include "pc/cp437.h"
#include "pc/scan_codes.h"
#include "pc/scripted/temp_folder.h"

namespace pc::scripted {

namespace {

struct ScriptItem {
    std::uint16_t word;
    std::int64_t idle_us;      // idle time before it is available
    MouseEvent mouse{};        // when word is kMouseWord
};

// A program that keeps polling (a blanker sleeping between key tests) with
// no key left is as good as waiting: after this much virtual time it ends.
constexpr std::int64_t kEmptyPatienceUs = 3600LL * 1000000;

struct FileFault {
    int error = 0;
    int left = 0;      // calls still to fail
    int failed = 0;    // calls failed so far
};

// The printer on LPT1 and what reached it.
struct ScriptedPrinter {
    std::string printed;                  // every byte of every job
    int error = 0;                        // what writes fail with, from...
    std::size_t error_after = 0;          // ...this many bytes of a job on
    bool open = false;
    int open_error = 0;
    std::string job;                      // bytes of the job now open
    std::vector<std::string> jobs;        // jobs that ended
    std::string job_failure;              // what the next job's end reports
    std::vector<std::string> cancelled;   // jobs stopped before the end
};

// Everything one run of the machine knows, at its power-on value: start()
// assigns a fresh one, so nothing of one test reaches the next. The run's
// folder stays outside: it outlives the run until the next start().
struct ScriptedRun {
    Options options;
    std::deque<ScriptItem> keys;
    std::int64_t head_since_us = -1;   // when the head item reached the head
    std::int64_t empty_since_us = 0;   // when the last key was taken
    std::int64_t now_us = 0;           // virtual monotonic time
    std::int64_t local_base_us = 0;    // local wall time at now_us == 0
    bool exhausted = false;
    std::function<void()> present_observer;
    Cell focus;                        // at the last present
    std::vector<Tone> tones;
    std::string stdout_bytes;
    std::string stderr_bytes;
    ScriptedPrinter printer;
    FileFault file_faults[static_cast<int>(FileCall::Check) + 1];
};

ScriptedRun g_run;

FileFault& scripted_fault(FileCall call) { return g_run.file_faults[static_cast<int>(call)]; }

// The folder start() made for the run now going on, and where the process
// stood before the first one. The folder goes when the next run makes its
// own and when the process ends, so test runs leave nothing behind.
std::string g_run_directory;
std::filesystem::path g_home_directory;   // empty when unknown: then /
pid_t g_run_directory_owner = 0;
bool g_removal_at_exit = false;

void scripted_remove_run_directory() {
    // A forked child (a death test) must not take its parent's folder.
    if (g_run_directory.empty() || ::getpid() != g_run_directory_owner) return;
    if ((g_home_directory.empty() || ::chdir(g_home_directory.c_str()) != 0) && ::chdir("/") != 0)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(g_run_directory, ignored);
    g_run_directory.clear();
}

// A fresh empty folder under TMPDIR (else /tmp), made the working directory.
void scripted_enter_run_directory() {
    if (!g_removal_at_exit) {
        std::error_code unknown;
        g_home_directory = std::filesystem::current_path(unknown);
        g_removal_at_exit = std::atexit(scripted_remove_run_directory) == 0;
    }
    scripted_remove_run_directory();
    const std::string templ = make_temp_folder("zorbel-test").string();
    if (templ.empty()) throw std::runtime_error("mkdtemp failed under TMPDIR");
    g_run_directory = templ;
    g_run_directory_owner = ::getpid();
    if (::chdir(templ.c_str()) != 0) throw std::runtime_error("chdir failed");
}

void scripted_present() {
    pc::get_focus(g_run.focus.column, g_run.focus.row);
    ++g_run.focus.column;
    ++g_run.focus.row;
    if (g_run.present_observer) g_run.present_observer();
}

bool scripted_key_peek(std::uint16_t& word, int wait_ms) {
    std::int64_t wait_us = static_cast<std::int64_t>(wait_ms) * 1000;
    if (g_run.keys.empty()) {
        if (wait_ms > 0 || g_run.now_us - g_run.empty_since_us > kEmptyPatienceUs) {
            // The program waits and nothing will ever come: the terminal is gone.
            g_run.exhausted = true;
            pc::exit(0);
        }
        return false;
    }
    if (g_run.head_since_us < 0) g_run.head_since_us = g_run.now_us;
    std::int64_t ready_at = g_run.head_since_us + g_run.keys.front().idle_us;
    if (g_run.now_us < ready_at) {
        std::int64_t step = std::min(wait_us, ready_at - g_run.now_us);
        g_run.now_us += step;
        if (g_run.now_us < ready_at) return false;
    }
    word = g_run.keys.front().word;
    return true;
}

bool scripted_mouse_peek(MouseEvent& event) {
    if (g_run.keys.empty() || g_run.keys.front().word != kMouseWord) return false;
    event = g_run.keys.front().mouse;
    event.at_us = g_run.now_us;
    return true;
}

void scripted_key_pop() {
    if (g_run.keys.empty()) return;
    g_run.keys.pop_front();
    g_run.head_since_us = g_run.keys.empty() ? -1 : g_run.now_us;
    if (g_run.keys.empty()) g_run.empty_since_us = g_run.now_us;
}

std::int64_t scripted_monotonic_us() { return g_run.now_us; }
std::int64_t scripted_local_us() { return g_run.local_base_us + g_run.now_us; }
void scripted_sleep_us(std::int64_t us) { if (us > 0) g_run.now_us += us; }
void scripted_tone(std::uint16_t divisor) { g_run.tones.push_back({g_run.now_us, divisor}); }
void scripted_stdout(std::string_view bytes) { g_run.stdout_bytes.append(bytes); }
void scripted_stderr(std::string_view bytes) { g_run.stderr_bytes.append(bytes); }
[[noreturn]] void scripted_exit(int status) { throw ProgramExit{status}; }
int scripted_printer_open() {
    if (g_run.printer.open_error != 0) return g_run.printer.open_error;
    g_run.printer.open = true;
    g_run.printer.job.clear();
    return 0;
}
int scripted_printer_write(std::string_view bytes) {
    if (!g_run.printer.open) return EBADF;
    if (g_run.printer.error != 0 && g_run.printer.job.size() >= g_run.printer.error_after) return g_run.printer.error;
    g_run.printer.printed.append(bytes);
    g_run.printer.job.append(bytes);
    return 0;
}
std::string scripted_printer_close() {
    if (!g_run.printer.open) return {};
    g_run.printer.open = false;
    g_run.printer.jobs.push_back(std::move(g_run.printer.job));
    g_run.printer.job.clear();
    return std::exchange(g_run.printer.job_failure, std::string());
}

void scripted_printer_cancel() {
    if (!g_run.printer.open) return;
    g_run.printer.open = false;
    g_run.printer.cancelled.push_back(std::move(g_run.printer.job));
    g_run.printer.job.clear();
}

int scripted_file_fault(FileCall call) {
    FileFault& fault = scripted_fault(call);
    if (fault.left <= 0) return 0;
    --fault.left;
    ++fault.failed;
    return fault.error;
}

std::size_t scripted_offset(int column, int row) {
    if (column < 1 || column > 80 || row < 1 || row > 25)
        throw std::out_of_range("screen position out of range");
    return static_cast<std::size_t>(((row - 1) * 80 + (column - 1)) * 2);
}

}  // namespace

void start(const Options& options) {
    // Through a fresh value: options may be the run's own (start(options())).
    ScriptedRun fresh;
    fresh.options = options;
    g_run = std::move(fresh);
    set_local_time(options.year, options.month, options.day, options.hour, options.minute,
                   options.second);
    // Wired member by member as the terminal backend wires its own: the two
    // share the Backend's fields, never the procedures behind them.
    Backend b;
    b.mode = options.mode;
    b.vga = options.vga;
    b.display_code = options.display_code;
    b.present = scripted_present;
    b.key_peek = scripted_key_peek;
    b.key_pop = scripted_key_pop;
    b.mouse_peek = scripted_mouse_peek;
    b.monotonic_us = scripted_monotonic_us;
    b.local_us = scripted_local_us;
    b.sleep_us = scripted_sleep_us;
    b.tone = scripted_tone;
    b.stdout_raw = options.stdout_is_screen ? nullptr : scripted_stdout;
    b.stderr_line = options.stderr_apart ? scripted_stderr : nullptr;
    b.exit = scripted_exit;
    if (options.printer) {
        b.printer_open = scripted_printer_open;
        b.printer_write = scripted_printer_write;
        b.printer_close = scripted_printer_close;
        b.printer_cancel = scripted_printer_cancel;
    }
    b.file_fault = scripted_file_fault;
    install_backend(b);
    reset_machine();
    if (options.own_directory) scripted_enter_run_directory();
}

const Options& options() { return g_run.options; }

std::uint16_t word_for_code(int code) {
    if (code < 0) return static_cast<std::uint16_t>((-code & 0xFF) << 8);
    return word_for_char(static_cast<std::uint8_t>(code));
}

void push_key(int code) { g_run.keys.push_back({word_for_code(code), 0}); }
void push_keys(std::initializer_list<int> codes) {
    for (int c : codes) push_key(c);
}
void push_text(std::string_view text) {
    for (char c : text) push_key(static_cast<std::uint8_t>(c));
}
void push_word(std::uint16_t bios_word) { g_run.keys.push_back({bios_word, 0}); }
void push_mouse(MouseAction action, int column, int row, int button) {
    MouseEvent event{};
    event.action = action;
    event.column = column - 1;
    event.row = row - 1;
    event.button = button;
    g_run.keys.push_back({kMouseWord, 0, event});
}
void push_click(int column, int row) {
    push_mouse(MouseAction::Press, column, row);
    push_mouse(MouseAction::Release, column, row);
}
void push_idle(int ms) {
    // An idle span is carried by the next key pushed; a span with no key
    // after it is a word 0 that is dropped when read.
    g_run.keys.push_back({0, static_cast<std::int64_t>(ms) * 1000});
}
std::size_t keys_left() { return g_run.keys.size(); }
bool exhausted() { return g_run.exhausted; }

std::int64_t now_us() { return g_run.now_us; }
void advance_ms(std::int64_t ms) { g_run.now_us += ms * 1000; }

void set_local_time(int year, int month, int day, int hour, int minute, int second,
                    int hundredths) {
    std::int64_t days = days_from_civil(year, month, day);
    std::int64_t us = ((days * 24 + hour) * 60 + minute) * 60 + second;
    g_run.local_base_us = us * 1000000 + hundredths * 10000 - g_run.now_us;
}

std::uint8_t char_at(int column, int row) { return video()[scripted_offset(column, row)]; }
std::uint8_t attr_at(int column, int row) { return video()[scripted_offset(column, row) + 1]; }

std::string text_at(int column, int row, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) out += static_cast<char>(char_at(column + i, row));
    return out;
}

std::string row_bytes(int row) { return text_at(1, row, 80); }
std::string row_text(int row) { return cp437_to_utf8(row_bytes(row)); }

std::string render() {
    std::string out;
    for (int r = 1; r <= 25; ++r) {
        char label[8];
        std::snprintf(label, sizeof label, "%2d|", r);
        out += label;
        out += row_text(r);
        out += "|\n";
    }
    return out;
}

void on_present(std::function<void()> observer) { g_run.present_observer = std::move(observer); }
Cell presented_focus() { return g_run.focus; }
const std::vector<Tone>& tones() { return g_run.tones; }
const std::string& captured_stdout() { return g_run.stdout_bytes; }
const std::string& captured_stderr() { return g_run.stderr_bytes; }
const std::string& printed() { return g_run.printer.printed; }
void set_printer_error(int error, std::size_t after_bytes) {
    g_run.printer.error = error;
    g_run.printer.error_after = after_bytes;
}
const std::vector<std::string>& print_jobs() { return g_run.printer.jobs; }
bool printer_is_open() { return g_run.printer.open; }
void set_printer_open_error(int error) { g_run.printer.open_error = error; }
void fail_next_print_job(std::string_view why) { g_run.printer.job_failure = why; }
const std::vector<std::string>& cancelled_jobs() { return g_run.printer.cancelled; }

void fail_file_calls(FileCall call, int error, int count) {
    FileFault& fault = scripted_fault(call);
    fault.error = error;
    fault.left = count;
}
int failed_file_calls(FileCall call) { return scripted_fault(call).failed; }

int run(const std::function<int()>& body) {
    try {
        return body();
    } catch (const ProgramExit& e) {
        return e.status;
    }
}

}  // namespace pc::scripted
