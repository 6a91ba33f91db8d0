// The real terminal as the emulated PC's screen, keyboard, clock and speaker.
#pragma once

namespace pc::terminal {

// Installs the terminal backend: opens the terminal, installs the signal
// handlers and the restore, and enters raw input. Program mains call it
// first. When the terminal cannot be used it prints why (naming $TERM) on
// standard error and exits with failure_status (the caller's choice, 0 by
// default).
void start(int failure_status);
void start();   // failing with 0

}  // namespace pc::terminal
