// The headless PC for tests: scripted keys, a virtual clock, screen
// snapshots, a tone log, captured standard output and exit status.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"

namespace pc::scripted {

// Thrown by pc::exit; run() catches it.
struct ProgramExit {
    int status;
};

struct Options {
    int mode = 3;
    bool vga = true;
    std::uint8_t display_code = 8;
    // Local wall time the virtual clock starts at.
    int year = 2026, month = 12, day = 16, hour = 9, minute = 30, second = 0;
    bool stdout_is_screen = false;   // true: TTY output onto the screen
    bool stderr_apart = true;        // standard error is a file of its own (false: the terminal)
    // chdir into a fresh folder under TMPDIR, removed with everything in it
    // when the next such start or the process ends; false stays where it is.
    bool own_directory = true;
    bool printer = true;             // a printer is attached to LPT1 (else opening it: ENOENT)
};

// Installs the backend, powers the machine on and (by default) moves into a
// fresh empty directory for the test's files.
void start(const Options& options = {});
const Options& options();

// ---- Keys ---------------------------------------------------------------------
// A key code as the library sees it (character 1..255, or minus a scan code).
void push_key(int code);
void push_keys(std::initializer_list<int> codes);
void push_text(std::string_view text);        // each byte a key
void push_word(std::uint16_t bios_word);      // a raw keyboard word
// A mouse event at a 1-based cell; it arrives when the program reads it.
void push_mouse(MouseAction action, int column, int row, int button = 0);
// A press and release of the left button there.
void push_click(int column, int row);
// The next key becomes available only after this much idle virtual time,
// counted from when it reaches the head of the queue.
void push_idle(int ms);
std::size_t keys_left();
// True when the program ended because it waited with no key left.
bool exhausted();
// BIOS word for a key code: 'a' -> 0x1E61, -72 -> 0x4800, ...
std::uint16_t word_for_code(int code);

// ---- Time ---------------------------------------------------------------------
std::int64_t now_us();
void advance_ms(std::int64_t ms);
void set_local_time(int year, int month, int day, int hour, int minute, int second,
                    int hundredths = 0);

// ---- Screen ---------------------------------------------------------------------
std::uint8_t char_at(int column, int row);    // 1-based
std::uint8_t attr_at(int column, int row);
std::string row_bytes(int row);               // 80 raw bytes
std::string row_text(int row);                // 80 glyphs as UTF-8
std::string text_at(int column, int row, int width);   // raw bytes
std::string render();                         // 25 lines of UTF-8, for messages
// Called at every wait point, where the real terminal would draw.
void on_present(std::function<void()> observer);
// The focus (1-based) at the last wait point: where the terminal's cursor
// stood then, shown or hidden; 0,0 before the first.
struct Cell {
    int column = 0, row = 0;
    bool operator==(const Cell&) const = default;
};
Cell presented_focus();

// ---- Sound --------------------------------------------------------------------
struct Tone {
    std::int64_t at_us;
    std::uint16_t divisor;   // 0 = silence
};
const std::vector<Tone>& tones();

// ---- Printer ----------------------------------------------------------------------
const std::string& printed();                 // every byte sent to LPT1
// Writes to the printer fail with this errno from now on (0: they work),
// once the open job holds after_bytes bytes.
void set_printer_error(int error, std::size_t after_bytes = 0);
// The bytes of every job that ended, one entry per job.
const std::vector<std::string>& print_jobs();
bool printer_is_open();
// Opening the printer fails with this errno from now on (0: it opens).
void set_printer_open_error(int error);
// The end of the next job reports this failure, as a spooler that refused it.
void fail_next_print_job(std::string_view why);
// The bytes of every job that was stopped before it was handed over.
const std::vector<std::string>& cancelled_jobs();

// ---- Files ----------------------------------------------------------------------------
// The next count calls of this kind fail with error before they are made
// (a state file's write: Check looks whether the user may write the file
// it replaces, Open makes its temporary file, Write fills it, Rename puts
// it in place).
void fail_file_calls(FileCall call, int error, int count = 1);
// Calls of that kind that were made to fail so far.
int failed_file_calls(FileCall call);

// ---- Output and exit --------------------------------------------------------------
const std::string& captured_stdout();
const std::string& captured_stderr();   // the lines write_stderr_line wrote
// Runs body; returns its result, or the status it exited with.
int run(const std::function<int()>& body);

}  // namespace pc::scripted
