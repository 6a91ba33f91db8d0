// The emulated PC: the one seam between the system and the machine.
// Above pc/, only screen/ and printer/ include this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/status.h"

namespace pc {

// ---- Video memory -------------------------------------------------------
// The text segment, larger than the visible 4000 bytes so that unclipped
// writes past row 25 land off screen and never outside the array.
constexpr std::size_t kVideoBytes = 0x8000;
constexpr std::size_t kScreenBytes = 4000;
constexpr std::uint16_t kColourSegment = 0xB800;
constexpr std::uint16_t kMonoSegment = 0xB000;

std::uint8_t* video();                 // kVideoBytes bytes, offset 0 = row 1 col 1

// BIOS video services (INT 10h).
int video_mode();                      // 10h/0Fh: 3 colour text, 7 mono, ...
bool vga_present();                    // 10h/1Ch probe
std::uint8_t display_combination();    // 10h/1Ah active display code
void set_cursor(int column0, int row0);            // 10h/02h, 0-based
void get_cursor(int& column0, int& row0);          // 10h/03h
std::uint16_t cursor_shape();                      // 10h/03h CX
void set_cursor_shape(std::uint16_t shape);        // 10h/01h; CH bit 5 hides
// Where the user acts (the highlighted line, the prompt's choice), 0-based;
// negative: the cursor's own place, as after power-on and after set_cursor.
// Text written at the cursor (write_stdout) moves it to the last character
// written. The terminal's cursor, when hidden, stands there, for screen
// readers, and so that output from outside lands there rather than
// scrolling the screen; a terminal one row short shows its row.
void set_focus(int column0, int row0);
// The focus as a cell of the screen: the cursor's place (kept on the
// screen) when it follows the cursor.
void get_focus(int& column0, int& row0);
// The cursor is shown and on the screen (one off the page is not seen, as on the PC).
bool cursor_on_page();
// True (power-on false): Ctrl+L (0Ch) reaches the program as a key, for a
// field that takes any key; else the terminal takes it to draw itself anew.
void set_form_feed_key(bool taken);
bool form_feed_key();

// ---- Ports --------------------------------------------------------------
// 42h/43h (PIT counter 2), 61h (speaker gate), 3DAh (CRT status, whose
// retrace bits alternate on every read so snow waits always end).
std::uint8_t in_port(std::uint16_t port);
void out_port(std::uint16_t port, std::uint8_t value);
std::uint64_t status_port_reads();     // how many times 3DAh was read (tests)

// ---- Keyboard (INT 16h) -------------------------------------------------
// A BIOS keyboard word: character byte low, scan code high.
// 16h/1: true and the word when a key is waiting, which stays queued. An
// empty test that follows another empty test is an idle loop: it presents
// the screen and waits for input before it reports none, so polling loops
// sleep instead of spinning: as long as idle_hint said, else up to the
// clock's next quarter second.
bool key_test(std::uint16_t& word);
// How long the next empty key test of an idle loop may wait for a key: the
// loop knows when its screen next has to change (at most a minute).
void idle_hint(int ms);
// 16h/0: presents the screen, waits for a key and removes it.
std::uint16_t key_read();

// ---- Mouse (the driver beside the keyboard) -------------------------------
// A mouse event comes through the keyboard services as this word, which no
// key makes (scan code FFh); key_read() takes its event into mouse_event().
constexpr std::uint16_t kMouseWord = 0xFF00;
// Two presses of one button on one row this close together are a double press.
constexpr std::int64_t kDoublePressUs = 400000;
enum class MouseAction : std::uint8_t { Press, Release, WheelUp, WheelDown };
struct MouseEvent {
    int column = 0, row = 0;          // cell of the 80x25 screen, 0-based
    int button = 0;                   // 0 left, 1 middle, 2 right
    MouseAction action = MouseAction::Press;
    bool double_press = false;        // set by the driver, not the backend
    std::int64_t at_us = 0;           // monotonic arrival time
};
// The event of the mouse word key_read() returned last.
const MouseEvent& mouse_event();
// The screen mouse events act on is being replaced (a routine that reads
// them starts or ends). An event that arrived before the next present()
// began was made on what stood there before: the key services drop it, as
// if it never came.
void mouse_new_screen();
// The rest of the click whose press key_read() returned last goes nowhere:
// its release, and the second press and release of a double press.
void mouse_drop_rest_of_click();

// ---- Clock --------------------------------------------------------------
constexpr std::uint32_t kTicksPerDay = 0x1800B0;   // BIOS count at midnight
std::uint32_t ticks();                 // 0040:006C, since local midnight
std::int64_t monotonic_us();           // for pauses; never jumps back
void sleep_ms(unsigned ms);            // presents the screen, then sleeps; 0 does nothing

struct LocalTime {
    int year, month, day;              // 1980.., 1..12, 1..31
    int hour, minute, second, hundredths;
    int weekday;                       // 0 = Sunday
};
LocalTime local_time();                // DOS date and time
std::int64_t calendar_seconds();       // time() analogue, seconds since 1970

// ---- Speaker -------------------------------------------------------------
// Driven through ports 42h/43h/61h; the backend hears tone changes here.
// The PIT divisor now sounding (1193180 / divisor Hz), 0 when silent.
std::uint16_t speaker_divisor();

// ---- Files (DOS services) ---------------------------------------------------
// Names are looked up case-insensitively in their directory when the exact
// name does not exist. Each call's File_Result is in pc/status.h.

// The file calls a failure can be injected into (tests). Check is the look
// whether the user may write a file that is to be replaced.
enum class FileCall { Open, Read, Write, Delete, Rename, Check };

// The whole file, at most cap bytes. regular_only refuses FIFOs and devices
// (state files); others may be pipes too (menu and help files).
File_Result read_file(std::string_view name, std::string& out, std::size_t cap,
                      bool regular_only);
// The first bytes of a file, however long it is.
File_Result read_file_head(std::string_view name, std::string& out, std::size_t bytes,
                           bool regular_only);
// Written whole or not at all: a temporary file, then rename. Never follows
// a symbolic link planted under the name. A file it replaces keeps its mode
// (and, for root, its owner); a new one gets 0666 less the umask.
// regular_only replaces only a regular file its user may write: anything
// else standing at the name (a link, a device, a FIFO) is left alone.
File_Result write_file_atomic(std::string_view name, std::string_view data,
                              bool regular_only = false);
bool delete_file(std::string_view name);
// For a file whose staying behind does no harm: a failure never asks the
// critical-error handler.
bool delete_file_quietly(std::string_view name);
bool file_exists(std::string_view name);
std::string resolve_name(std::string_view name);   // the name as it exists

// ---- Critical errors (DOS interrupt 24h) --------------------------------------------
// A device or file call that fails with a hardware-like error asks the
// installed handler, with the DOS error code that fits, what to do; its
// Critical_Answer is in pc/status.h.
using CriticalHandler = Critical_Answer (*)(int code);
// Null (the power-on state): every such failure fails its call.
void set_critical_handler(CriticalHandler handler);
// The DOS code for a failed call, or -1 for an ordinary failure that goes
// back to the caller without the handler.
int critical_code(int error, bool writing);
// Asks the handler about code: true to try the call again, false to fail
// it. End_Program ends the program (status 0) here, as a quit signal does;
// Ignore fails the call too, so that a failed write is never reported as
// done.
bool critical_retry(int code);

// ---- Printer device "LPT1" ------------------------------------------------------
// One print job from open to close. Its bytes are kept until it is delivered:
// a failure asks the critical-error handler (kPrinterOffLine), and trying again sends
// the whole job once more, to a fresh device or lp.
// 0 when the device is open, else the errno of the failure (ENOENT when there
// is nothing to print to).
int printer_open();
// 0 when every byte went out, else the errno of the failure; ECANCELED,
// asking nothing, when the user stopped the job (Esc while it waited on the
// printer).
int printer_write(std::string_view bytes);
// Ends the job and hands it to the spooler: empty when it went through or
// the user stopped it, else one line that says why it did not.
std::string printer_close();
// Ends the job without handing it over: lp submits nothing.
void printer_cancel();

// ---- Standard output and exit --------------------------------------------------
// Text from outside (TERM, a file name, a program's words) as it may be
// written to standard error or the real terminal outside the emulated
// screen: every control byte (C0, DEL, C1) and every byte that is not part
// of a UTF-8 character is shown as an escape (\e, \a, \n, \x9b, ...), so
// that it cannot act on the terminal. The one helper for all such text.
std::string outside_text(std::string_view bytes);
// On the screen at the cursor (TTY style) when standard output is the
// terminal, else to standard output itself.
void write_stdout(std::string_view bytes);
// The same for a message over a drawn screen: on the screen, the rest of
// each row it is written on is blanked in the colour its text ends in, so
// that nothing drawn before reads as part of it.
void write_stdout_message(std::string_view bytes);
// True when write_stdout reaches the screen (standard output is the terminal).
bool stdout_is_screen();
// One line on standard error (outside_text, then "\n") for a script to log,
// only where it reaches someone: not on the terminal drawn on, and not into
// the file a redirected standard output already gets the messages in.
void write_stderr_line(std::string_view text);
[[noreturn]] void exit(int status);    // low 8 bits, terminal restored

// Draws pending video changes on the backend. The key and pause services
// call it before they wait, and so does code above that is about to wait.
void present();

// ---- Backends --------------------------------------------------------------------
// What differs between the real terminal and the headless test machine.
// Every member may be left null; the pc core then does nothing harmless.
struct Backend {
    int mode = 3;                       // BIOS video mode reported
    bool vga = true;
    std::uint8_t display_code = 8;      // 8 = VGA with colour display
    void (*present)() = nullptr;
    // Waits at most wait_ms for a key word; false when none came.
    bool (*key_peek)(std::uint16_t& word, int wait_ms) = nullptr;
    void (*key_pop)() = nullptr;        // removes the word key_peek gave
    // The event of the kMouseWord key_peek gave, before it is popped.
    bool (*mouse_peek)(MouseEvent& event) = nullptr;
    std::int64_t (*monotonic_us)() = nullptr;
    std::int64_t (*local_us)() = nullptr;   // microseconds since 1970, local time
    void (*sleep_us)(std::int64_t us) = nullptr;
    void (*tone)(std::uint16_t divisor) = nullptr;   // 0 = silence
    // Raw standard output when it is not the screen; null = it is the screen.
    void (*stdout_raw)(std::string_view bytes) = nullptr;
    // Must not return ([[noreturn]] cannot be said of a pointer); should it
    // come back, pc::exit ends the process itself.
    void (*exit)(int status) = nullptr;
    // Ends the program at once with status 0 wherever it stands, as a quit
    // signal does (the shell's prompt below the screen); null: exit(0).
    void (*quit)() = nullptr;
    // Readable when a signal came, so a wait on a pipe can wake for it; -1
    // for none. signalled acts on what came (a quit signal ends the program).
    int signal_fd = -1;
    void (*signalled)() = nullptr;
    int (*printer_open)() = nullptr;        // null: no printer; else 0 or an errno
    int (*printer_write)(std::string_view bytes) = nullptr;
    std::string (*printer_close)() = nullptr;
    void (*printer_cancel)() = nullptr;     // null: printer_close stands in
    // Tests: an errno that the next file call of this kind fails with
    // before it is made, or 0 to make it.
    int (*file_fault)(FileCall call) = nullptr;
    // Where write_stderr_line goes; null when standard error is no place
    // of its own (the terminal, or standard output's file).
    void (*stderr_line)(std::string_view line) = nullptr;
};
void install_backend(const Backend& backend);
const Backend& backend();

// Resets the emulated machine (video memory, cursor, ports) to power-on.
void reset_machine();

}  // namespace pc
