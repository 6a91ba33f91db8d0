// The keyboard's input queue: bytes from the terminal, each with the time it
// arrived, turned into BIOS key words. Whether an Esc stands alone is told by
// arrival times (how long after the Esc the next bytes came), never by when
// the program gets round to reading, so keys typed while it is busy keep
// their identity. Pure: the caller passes the time, decode_key the grammar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"
#include "pc/terminal/keys.h"
#include "pc/terminal/present.h"

namespace pc::terminal {

// Bytes that come later than this after an Esc do not make a sequence with it.
constexpr std::int64_t kEscDeadlineUs = 25000;
// Bytes that come this long after an Esc taken alone and complete a sequence
// with it are its rest, late: dropped, never typed.
constexpr std::int64_t kLateSequenceUs = 500000;

// Past this many undecoded bytes the terminal keeps the rest until the
// program reads keys again; a sequence as long is cut there.
constexpr std::size_t kInputCap = 1 << 16;

// The deadline the ESCDELAY setting (milliseconds) asks for: a number clamped
// to 1..1000 ms; anything else (unset, empty, "25ms") keeps kEscDeadlineUs.
std::int64_t esc_deadline_us(const char* setting);

// Bytes not yet decoded, each with its arrival time (monotonic microseconds,
// never decreasing). Consumed bytes are dropped from the front in bulk, so a
// long paste decodes in linear time.
struct Arrivals {
    std::string bytes;
    std::vector<std::int64_t> at_us;   // one per byte
    std::size_t head = 0;              // bytes before it are consumed

    std::size_t size() const { return bytes.size() - head; }
    std::string_view view() const { return std::string_view(bytes).substr(head); }
    std::int64_t at(std::size_t i) const { return at_us[head + i]; }
    void append(std::string_view more, std::int64_t arrived_us);
    void consume(std::size_t count);
};

// A mouse report that the deadline or the cap cut short: the bytes that
// continue it are its rest, dropped as they come, never typed.
struct CutReport {
    enum class Kind : std::uint8_t { None, Csi, X10 };
    Kind kind = Kind::None;
    std::size_t x10_left = 0;   // X10: its bytes still to come
    std::int64_t at_us = 0;     // the arrival of its first byte
    // Cut by the cap: its rest was on its way already, however late the
    // program reads it; cut by the deadline: only within kLateSequenceUs.
    bool capped = false;
};

// The whole run state of the keyboard input; a fresh value resets it.
struct KeyInput {
    Arrivals pending;
    std::deque<std::uint16_t> keys;             // decoded words, oldest first
    std::deque<MouseEvent> mice;                // the events of the kMouseWord words in keys
    int mouse_button = 0;                       // the last button pressed, for X10 releases
    Origin origin;                              // where the screen stands in the terminal
    std::int64_t deadline_us = kEscDeadlineUs;  // grows when a sequence came late
    // The arrival of an Esc taken alone at its deadline, while the rest of
    // its sequence may still come late; -1 for none.
    std::int64_t lone_esc_at = -1;
    CutReport cut;
    bool pasting = false;                       // inside a bracketed paste
};

// The one decode step: moves every key the pending bytes make by now_us into
// keys. A key is decode_key's over the bytes that arrived within the deadline
// of its first byte, expired when a later byte came or now_us is past the
// deadline. Returns when to decode again should no byte come (a partial
// sequence waits for its deadline, or the rest of one that may come late),
// or -1. A mouse report is an event only where map.mouse says reports were
// asked for; else it is no key.
std::int64_t decode_pending(KeyInput& input, std::int64_t now_us, const KeyMap& map);

}  // namespace pc::terminal
