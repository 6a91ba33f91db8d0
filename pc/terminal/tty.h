// The terminal device: opening it, its modes, one idempotent restore, and
// signals turned into events on a self-pipe.
#pragma once

#include <string>
#include <string_view>

namespace pc::terminal {

// Opens the controlling terminal (else standard input when it is one) and
// the self-pipe.
bool tty_open(std::string& error);
int tty_fd();
// True when fd is the same terminal device.
bool tty_is_ours(int fd);

// The bytes written each time raw modes are entered (again after a stop),
// and those restore writes before the saved modes come back. Set before the
// terminal is changed; used from signal handlers, so never changed later.
// reports: the setup asks for mouse reports, so restore takes in and drops
// those already on their way before it gives the terminal back.
void tty_set_bytes(std::string_view setup, std::string_view reset, bool reports);
// Handlers first, then raw input modes (restore is reachable from then on).
// abandon runs first in a handler that ends the program (a crash, a second
// quit); async-signal-safe.
void tty_install_signals(void (*abandon)());
bool tty_enter_raw();
// How long restore waits for a terminal to answer its status request, and
// on Ctrl+Z (where it does not ask) for a pause in what comes.
constexpr int kStatusWaitMs = 500;
constexpr int kStopQuietMs = 30;
// Writes the reset bytes and the saved modes; a second call does nothing.
// Where reports were asked for, it first asks the terminal for its status
// and reads and drops all that comes before the answer (mouse reports sent
// before reporting was off, and keys typed in that moment), waiting at most
// kStatusWaitMs; on Ctrl+Z it reads what comes until kStopQuietMs pass
// without a byte. Async-signal-safe.
void tty_restore();

// Waits at most 100 ms for the terminal to take more bytes.
void tty_wait_writable();
// Writes all bytes; false when the terminal is gone. While the terminal takes
// no more for now, wait is called (it returns when it may, or after a while).
bool tty_write(std::string_view bytes, void (*wait)() = tty_wait_writable);
bool tty_size(int& columns, int& rows);

// The read end of the self-pipe, readable when a signal came.
int tty_signal_fd();
struct SignalEvents {
    int quit = 0;          // the quit signal that came, 0 for none
    bool resized = false;
    bool continued = false;
};
// Drains the self-pipe and returns what happened since the last call.
SignalEvents tty_take_signals();

}  // namespace pc::terminal
