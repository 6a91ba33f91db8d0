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

Options g_options;
std::deque<ScriptItem> g_keys;
std::int64_t g_head_since_us = -1;   // when the head item reached the head
std::int64_t g_empty_since_us = 0;   // when the last key was taken
// A program that keeps polling (a blanker sleeping between key tests) with
// no key left is as good as waiting: after this much virtual time it ends.
constexpr std::int64_t kEmptyPatienceUs = 3600LL * 1000000;
std::int64_t g_now_us = 0;           // virtual monotonic time
std::int64_t g_local_base_us = 0;    // local wall time at g_now_us == 0
bool g_exhausted = false;
std::vector<Tone> g_tones;
std::string g_stdout;
std::string g_printed;
int g_printer_error = 0;
std::size_t g_printer_error_after = 0;
bool g_printer_open = false;
int g_printer_open_error = 0;
std::string g_job;                      // bytes of the job now open
std::vector<std::string> g_jobs;        // jobs that ended
std::string g_job_failure;              // what the next job's end reports
std::vector<std::string> g_cancelled;   // jobs stopped before the end

struct FileFault {
    int error = 0;
    int left = 0;      // calls still to fail
    int failed = 0;    // calls failed so far
};
FileFault g_file_faults[static_cast<int>(FileCall::Check) + 1];

FileFault& scripted_fault(FileCall call) { return g_file_faults[static_cast<int>(call)]; }

std::int64_t scripted_days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

std::function<void()> g_present_observer;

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
    if (g_present_observer) g_present_observer();
}

bool scripted_key_peek(std::uint16_t& word, int wait_ms) {
    std::int64_t wait_us = static_cast<std::int64_t>(wait_ms) * 1000;
    if (g_keys.empty()) {
        if (wait_ms > 0 || g_now_us - g_empty_since_us > kEmptyPatienceUs) {
            // The program waits and nothing will ever come: the terminal is gone.
            g_exhausted = true;
            pc::exit(0);
        }
        return false;
    }
    if (g_head_since_us < 0) g_head_since_us = g_now_us;
    std::int64_t ready_at = g_head_since_us + g_keys.front().idle_us;
    if (g_now_us < ready_at) {
        std::int64_t step = std::min(wait_us, ready_at - g_now_us);
        g_now_us += step;
        if (g_now_us < ready_at) return false;
    }
    word = g_keys.front().word;
    return true;
}

bool scripted_mouse_peek(MouseEvent& event) {
    if (g_keys.empty() || g_keys.front().word != kMouseWord) return false;
    event = g_keys.front().mouse;
    event.at_us = g_now_us;
    return true;
}

void scripted_key_pop() {
    if (g_keys.empty()) return;
    g_keys.pop_front();
    g_head_since_us = g_keys.empty() ? -1 : g_now_us;
    if (g_keys.empty()) g_empty_since_us = g_now_us;
}

std::int64_t scripted_monotonic_us() { return g_now_us; }
std::int64_t scripted_local_us() { return g_local_base_us + g_now_us; }
void scripted_sleep_us(std::int64_t us) { if (us > 0) g_now_us += us; }
void scripted_tone(std::uint16_t divisor) { g_tones.push_back({g_now_us, divisor}); }
void scripted_stdout(std::string_view bytes) { g_stdout.append(bytes); }
[[noreturn]] void scripted_exit(int status) { throw ProgramExit{status}; }
int scripted_printer_open() {
    if (g_printer_open_error != 0) return g_printer_open_error;
    g_printer_open = true;
    g_job.clear();
    return 0;
}
int scripted_printer_write(std::string_view bytes) {
    if (!g_printer_open) return EBADF;
    if (g_printer_error != 0 && g_job.size() >= g_printer_error_after) return g_printer_error;
    g_printed.append(bytes);
    g_job.append(bytes);
    return 0;
}
std::string scripted_printer_close() {
    if (!g_printer_open) return {};
    g_printer_open = false;
    g_jobs.push_back(std::move(g_job));
    g_job.clear();
    return std::exchange(g_job_failure, std::string());
}

void scripted_printer_cancel() {
    if (!g_printer_open) return;
    g_printer_open = false;
    g_cancelled.push_back(std::move(g_job));
    g_job.clear();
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
    g_options = options;
    g_keys.clear();
    g_head_since_us = -1;
    g_empty_since_us = 0;
    g_now_us = 0;
    g_exhausted = false;
    g_present_observer = nullptr;
    g_tones.clear();
    g_stdout.clear();
    g_printed.clear();
    g_printer_error = 0;
    g_printer_error_after = 0;
    g_printer_open = false;
    g_printer_open_error = 0;
    g_job.clear();
    g_jobs.clear();
    g_job_failure.clear();
    g_cancelled.clear();
    for (FileFault& fault : g_file_faults) fault = {};
    set_local_time(options.year, options.month, options.day, options.hour, options.minute,
                   options.second);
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

const Options& options() { return g_options; }

std::uint16_t word_for_code(int code) {
    if (code < 0) return static_cast<std::uint16_t>((-code & 0xFF) << 8);
    return word_for_char(static_cast<std::uint8_t>(code));
}

void push_key(int code) { g_keys.push_back({word_for_code(code), 0}); }
void push_keys(std::initializer_list<int> codes) {
    for (int c : codes) push_key(c);
}
void push_text(std::string_view text) {
    for (char c : text) push_key(static_cast<std::uint8_t>(c));
}
void push_word(std::uint16_t bios_word) { g_keys.push_back({bios_word, 0}); }
void push_mouse(MouseAction action, int column, int row, int button) {
    MouseEvent event{};
    event.action = action;
    event.column = column - 1;
    event.row = row - 1;
    event.button = button;
    g_keys.push_back({kMouseWord, 0, event});
}
void push_click(int column, int row) {
    push_mouse(MouseAction::Press, column, row);
    push_mouse(MouseAction::Release, column, row);
}
void push_idle(int ms) {
    // An idle span is carried by the next key pushed; a span with no key
    // after it is a word 0 that is dropped when read.
    g_keys.push_back({0, static_cast<std::int64_t>(ms) * 1000});
}
std::size_t keys_left() { return g_keys.size(); }
bool exhausted() { return g_exhausted; }

std::int64_t now_us() { return g_now_us; }
void advance_ms(std::int64_t ms) { g_now_us += ms * 1000; }

void set_local_time(int year, int month, int day, int hour, int minute, int second,
                    int hundredths) {
    std::int64_t days = scripted_days_from_civil(year, month, day);
    std::int64_t us = ((days * 24 + hour) * 60 + minute) * 60 + second;
    g_local_base_us = us * 1000000 + hundredths * 10000 - g_now_us;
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

void on_present(std::function<void()> observer) { g_present_observer = std::move(observer); }
const std::vector<Tone>& tones() { return g_tones; }
const std::string& captured_stdout() { return g_stdout; }
const std::string& printed() { return g_printed; }
void set_printer_error(int error, std::size_t after_bytes) {
    g_printer_error = error;
    g_printer_error_after = after_bytes;
}
const std::vector<std::string>& print_jobs() { return g_jobs; }
bool printer_is_open() { return g_printer_open; }
void set_printer_open_error(int error) { g_printer_open_error = error; }
void fail_next_print_job(std::string_view why) { g_job_failure = why; }
const std::vector<std::string>& cancelled_jobs() { return g_cancelled; }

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
