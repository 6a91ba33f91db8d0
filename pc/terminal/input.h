// The keyboard side of the terminal backend.
#pragma once

#include <poll.h>

#include <cstddef>
#include <cstdint>

#include "pc/pc.h"
#include "pc/terminal/keys.h"
#include "pc/terminal/present.h"

namespace pc::terminal {

// Reads ESCDELAY; before any key. keys: how this terminal sends its keys,
// kept for the whole run.
void input_start(const KeyMap& keys);
// Where the screen now stands on the terminal, for the cells of mouse reports.
void input_set_origin(Origin origin);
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
// The event of the kMouseWord input_key_peek gave.
bool input_mouse_peek(MouseEvent& event);
void input_sleep_us(std::int64_t us);
// Reads and drops whatever was typed while the program cannot use it,
// telling whether Esc was among it; false when the terminal is gone.
bool input_drop_keys(bool& escape);
// Milliseconds until a partial key sequence is taken as it stands; -1 when
// none waits.
int input_deadline_ms();
// For a wait that keys may end (a print job): decodes what has come. The
// first Esc among the keys is taken out and true returned; the other keys
// stay for the program. keys: how many keys (mouse events aside) wait then.
bool input_take_escape(std::size_t& keys);

}  // namespace pc::terminal
