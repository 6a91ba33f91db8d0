// What this terminal can do, read once from its terminfo description.
#pragma once

#include <string>

#include "pc/terminal/attributes.h"
#include "pc/terminal/glyphs.h"
#include "pc/terminal/keys.h"

namespace pc::terminal {

struct Caps {
    std::string term;            // $TERM, for messages
    ColourDepth depth = ColourDepth::Sixteen;
    bool utf8 = true;
    std::string civis, cnorm;    // cursor off / on
    std::string smacs, rmacs, enacs;
    std::string paste_on, paste_off;   // bracketed paste, where described or inside tmux
    std::string keypad_on, keypad_off; // keypad transmit mode (smkx, rmkx)
    // An xterm of its own (not inside tmux or screen) that may be asked to
    // take the 80x25 size.
    bool size_request = false;
    // The screen centred in a larger terminal (ZORBEL_PLACE=top-left: not).
    bool centred = true;
    // Mouse reports (SGR, with X10 as the fallback) on and off; empty where
    // the terminal cannot report the mouse or ZORBEL_MOUSE turns it off.
    std::string mouse_on, mouse_off;
    Glyphs glyphs;
    KeyMap keys;
};

// Reads the description of $TERM for fd; false with a message naming
// $TERM when the terminal cannot show the screen.
bool load_caps(int fd, Caps& caps, std::string& error);

}  // namespace pc::terminal
