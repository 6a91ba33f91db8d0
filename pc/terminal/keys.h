// Terminal input bytes to BIOS keyboard words: a pure decoder over tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/pc.h"

namespace pc::terminal {

enum class KeyStatus {
    Complete,   // word holds a key, consumed bytes make it
    NeedMore,   // a sequence has begun; wait for more bytes or the deadline
    NotAKey,    // consumed bytes mean no key (unknown sequence, foreign character)
    PasteBegin, // bracketed paste: the pasted text follows
    PasteEnd,
    Mouse,      // mouse holds a report of a press, a release or the wheel
};

// The BIOS word of Esc.
constexpr std::uint16_t kEscWord = 0x011B;

// Modifier bits of a mouse report.
enum MouseModifier { kMouseShift = 1, kMouseAlt = 2, kMouseCtrl = 4 };

// A mouse report as the terminal gave it.
struct MouseReport {
    int column = 0, row = 0;   // cell of the terminal, 0-based
    int button = 0;            // 0 left, 1 middle, 2 right; -1: an X10 release, which does not say
    MouseAction action = MouseAction::Press;
    int modifiers = 0;         // MouseModifier bits
};

struct KeyResult {
    KeyStatus status;
    std::uint16_t word;
    std::size_t consumed;
    MouseReport mouse = {};
};

struct KeyMap {
    // Exact sequences from the terminal's description; they win over the
    // built-in xterm/VT grammar.
    std::vector<std::pair<std::string, std::uint16_t>> sequences;
    std::uint8_t erase = 127;   // the byte Backspace sends
    bool utf8 = true;           // input bytes >= 80h are UTF-8, else Latin-1
    bool mouse = true;          // mouse reports were asked for
};

// Decodes the first key of pending. expired: the Esc deadline has passed,
// so a partial sequence is taken for what it is (a lone Esc). Never reads
// the clock.
KeyResult decode_key(std::string_view pending, bool expired, const KeyMap& map);

// The byte Backspace sends: termios VERASE when it is 8 or 127, else the
// terminal description's kbs, else 127.
std::uint8_t choose_erase(int verase, std::string_view kbs);

}  // namespace pc::terminal
