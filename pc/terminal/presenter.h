// The visible 80x25 of video memory on the terminal, sent as differences.
#pragma once

#include "pc/terminal/caps.h"
#include "pc/terminal/tty.h"

namespace pc::terminal {

// caps: what the terminal can do, kept for the whole run.
void presenter_start(const Caps& caps);
// Draws what changed. may_wait: a too-small terminal shows its notice and
// the program waits here until it is resized.
void presenter_draw(bool may_wait);
void presenter_invalidate();
// Puts the terminal's cursor on a fresh line below what the program shows.
void presenter_leave_below();
// At the program's end: a clear screen becomes a clear terminal in its own
// colours with the cursor at its top left.
void presenter_end();
// Takes the signals that came: a quit ends the program, a resize has the
// terminal's size asked again (the caller draws).
SignalEvents presenter_take_signals();

}  // namespace pc::terminal
