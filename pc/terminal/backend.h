// Pieces of the terminal backend that call each other across files.
#pragma once

#include <poll.h>

#include <cstdint>

#include "pc/terminal/caps.h"

namespace pc::terminal {

extern Caps g_caps;

// Presenter: draws what changed. may_wait: a too-small terminal shows its
// notice and the program waits here until it is resized.
void presenter_start();
void presenter_draw(bool may_wait);
void presenter_invalidate();
// The terminal's size changed: ask it again and draw everything.
void presenter_resized();
// Puts the terminal's cursor on a fresh line below what the program shows.
void presenter_leave_below();

// Input: the keyboard side of the backend. Reads ESCDELAY; before any key.
void input_start();
// For any wait of the backend (a pause, a printer that is slow to take its
// job, a write to the terminal): the entry to add to its poll() for the
// terminal's input (fd -1, which poll() passes over, while the queue is full),
// and, once poll() returns, the call that takes what the terminal has into the
// input queue, each byte with its arrival time, without decoding. It never
// blocks; it ends the program (status 0) when the terminal is gone.
pollfd input_poll_entry();
void input_take_pending();
// Waits at most 100 ms for the terminal to take more of a frame, taking its
// input meanwhile (for tty_write).
void input_wait_writable();
bool input_key_peek(std::uint16_t& word, int wait_ms);
void input_key_pop();
void input_sleep_us(std::int64_t us);
// Reads and drops whatever was typed while the program cannot use it,
// telling whether Esc was among it; false when the terminal is gone.
bool input_drop_keys(bool& escape);
// Milliseconds until a partial key sequence is taken as it stands; -1 when
// none waits.
int input_deadline_ms();

// Acts on signals that came: quit ends the program, resize and continue
// redraw. Returns true when the screen must be drawn again.
void backend_handle_signals();
[[noreturn]] void backend_exit(int status);
// A quit signal or Esc at the size notice: the screen stays, and the shell's
// prompt comes on a fresh line below it.
[[noreturn]] void backend_quit();

}  // namespace pc::terminal
