// The terminal backend's start, exit, clock, speaker and standard output.
#include "pc/terminal/terminal.h"

#include <errno.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "pc/pc.h"
#include "pc/terminal/caps.h"
#include "pc/terminal/input.h"
#include "pc/terminal/presenter.h"
#include "pc/terminal/printer.h"
#include "pc/terminal/tty.h"

namespace pc::terminal {

namespace {

Caps g_caps;

bool g_console_speaker = false;   // a Linux virtual console sounds real tones
bool g_sounding = false;
constexpr std::uint16_t kClickDivisor = 1193180 / 8000;
constexpr std::uint8_t kFormFeed = 0x0C;   // Ctrl+L

std::int64_t backend_local_us() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    tm local{};
    localtime_r(&tv.tv_sec, &local);
    return (static_cast<std::int64_t>(tv.tv_sec) + local.tm_gmtoff) * 1000000 + tv.tv_usec;
}

void backend_present() { presenter_draw(true); }

// Without a console speaker each sounding span rings the bell once; the
// key click stays silent.
void backend_tone(std::uint16_t divisor) {
    if (g_console_speaker) {
        ioctl(tty_fd(), KIOCSOUND, static_cast<unsigned long>(divisor));
        return;
    }
    if (divisor == 0) {
        g_sounding = false;
    } else if (!g_sounding && divisor != kClickDivisor) {
        g_sounding = true;
        tty_write("\a");
    }
}

void backend_write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
        else if (!(n < 0 && errno == EINTR)) return;   // the write fails, the program goes on
    }
}

void backend_stdout(std::string_view bytes) { backend_write_all(STDOUT_FILENO, bytes); }
void backend_stderr(std::string_view line) { backend_write_all(STDERR_FILENO, line); }

// The refusal to start, on standard error. It names TERM and the program as
// it was called, both from outside: their control bytes are shown escaped.
[[noreturn]] void backend_fail(const std::string& error, int status) {
    const std::string line = outside_text(program_invocation_short_name) + ": " + outside_text(error) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::_Exit(status);
}

// Standard error is a place of its own unless it is the terminal drawn on,
// or the file a redirected standard output (which gets the messages) is.
bool backend_stderr_apart() {
    struct stat error {}, output {};
    if (::fstat(STDERR_FILENO, &error) != 0 || tty_is_ours(STDERR_FILENO)) return false;
    return tty_is_ours(STDOUT_FILENO) || ::fstat(STDOUT_FILENO, &output) != 0 ||
           output.st_dev != error.st_dev || output.st_ino != error.st_ino;
}

// What restore writes: no mouse reports (first, so that the fewest are
// sent), plain colours, the normal character set, a visible cursor, no
// bracketed paste and the keypad out of transmit mode.
std::string backend_reset_bytes() {
    std::string reset(g_caps.mouse_off);
    reset += kPlainSgr;
    reset += g_caps.rmacs;
    reset += g_caps.cnorm;
    reset += g_caps.paste_off;
    reset += g_caps.keypad_off;
    return reset;
}

[[noreturn]] void backend_leave(int status) {
    if (g_console_speaker) ioctl(tty_fd(), KIOCSOUND, 0UL);
    tty_restore();
    std::_Exit(status & 0xFF);
}

// A resize may reflow or clear what the terminal showed, and a continue
// follows a stop that gave the terminal back: both are drawn whole.
void backend_handle_signals() {
    const SignalEvents events = presenter_take_signals();
    if (events.resized || events.continued) {
        presenter_invalidate();
        presenter_draw(true);
    }
}

// Ctrl+L draws the whole terminal anew, as a resize does, and is no key,
// unless the program takes it as one (a field that stores it).
bool backend_key_peek(std::uint16_t& word, int wait_ms) {
    const std::int64_t deadline = pc::monotonic_us() + static_cast<std::int64_t>(wait_ms) * 1000;
    for (;;) {
        if (!input_key_peek(word, wait_ms)) return false;
        if ((word & 0xFF) != kFormFeed || pc::form_feed_key()) return true;
        input_key_pop();
        presenter_invalidate();
        presenter_draw(true);
        wait_ms = static_cast<int>(std::max<std::int64_t>(0, (deadline - pc::monotonic_us()) / 1000));
    }
}

[[noreturn]] void backend_exit(int status) {
    // No print job outlives the program, nor is left half written.
    printer_abandon_now();
    presenter_draw(false);
    presenter_end();
    backend_leave(status);
}

// A quit signal, Esc at the size notice or an aborted critical error: the
// screen stays, and the shell's prompt comes on a fresh line below it.
[[noreturn]] void backend_quit() {
    printer_abandon_now();
    presenter_draw(false);
    presenter_leave_below();
    backend_leave(0);
}

}  // namespace

void start(int failure_status) {
    std::string error;
    if (!tty_open(error) || !load_caps(tty_fd(), g_caps, error)) backend_fail(error, failure_status);
    tty_set_bytes(g_caps.enacs + g_caps.paste_on + g_caps.keypad_on + g_caps.mouse_on, backend_reset_bytes(),
                  !g_caps.mouse_on.empty());
    tty_install_signals(printer_abandon_now);
    if (!tty_enter_raw())
        backend_fail("cannot set the modes of the terminal (TERM='" + g_caps.term + "')", failure_status);
    g_console_speaker = ioctl(tty_fd(), KIOCSOUND, 0UL) == 0;
    presenter_start(g_caps);
    input_start(g_caps.keys);

    // Wired member by member like the scripted backend's: one seam, two machines.
    Backend b;
    bool mono = g_caps.depth == ColourDepth::Mono;
    b.mode = mono ? 7 : 3;
    b.vga = !mono;
    b.display_code = mono ? 0x01 : 0x08;
    b.present = backend_present;
    b.key_peek = backend_key_peek;
    b.key_pop = input_key_pop;
    b.mouse_peek = input_mouse_peek;
    b.local_us = backend_local_us;
    b.sleep_us = input_sleep_us;
    b.tone = backend_tone;
    b.stdout_raw = tty_is_ours(STDOUT_FILENO) ? nullptr : backend_stdout;
    b.stderr_line = backend_stderr_apart() ? backend_stderr : nullptr;
    b.exit = backend_exit;
    b.quit = backend_quit;
    b.signal_fd = tty_signal_fd();
    b.signalled = backend_handle_signals;
    b.printer_open = printer_open_default;
    b.printer_write = printer_write_bytes;
    b.printer_close = printer_close_device;
    b.printer_cancel = printer_cancel_device;
    install_backend(b);
    reset_machine();
}

void start() { start(0); }

}  // namespace pc::terminal
