// The menu program's idle hook: the clock on line 25, and the screen
// blanker after three minutes without a key.
#pragma once

// Waits for a key or a click, with the date and time on line 25 where the
// line is free and the screen blanker after three minutes.
void Idle_Clock();
// Takes the date and time off line 25 where they still show, so that text
// written after a wait does not scroll them up into the middle of it.
void Clear_Clock();
// Forgets what the clock wrote, as at program start.
void Reset_Clock();
