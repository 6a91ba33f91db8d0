// What the fuzz targets share: a property check that aborts, a reader over
// the input's bytes and key streams for the scripted PC. The run folder's
// files are pc/scripted/run_files.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "pc/scripted/run_files.h"
#include "pc/scripted/scripted.h"
#include "screen/keyboard.h"

// A broken property is a crash: libFuzzer keeps the input and stops.
#define FUZZ_CHECK(condition, what)                                                  \
    do {                                                                             \
        if (!(condition)) {                                                          \
            std::fprintf(stderr, "%s:%d: property broken: %s\n  (%s)\n", __FILE__,   \
                         __LINE__, what, #condition);                               \
            std::abort();                                                            \
        }                                                                            \
    } while (0)

// The input taken from the front, byte by byte or part by part.
struct Fuzz_Input {
    std::string_view rest;

    std::uint8_t Byte() {
        if (rest.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(rest.front());
        rest.remove_prefix(1);
        return b;
    }
    // Up to the next separator (dropped), or all that is left.
    std::string_view Part(std::string_view separator) {
        const std::size_t at = rest.find(separator);
        const std::string_view part = rest.substr(0, at);
        rest.remove_prefix(at == std::string_view::npos ? rest.size() : at + separator.size());
        return part;
    }
};

// The parts of a multi-file input are separated by this line.
inline constexpr std::string_view Fuzz_Part_Separator = "\n----\n";

// One script item a key-stream byte stands for: a key code, or idle time.
struct Fuzz_Key {
    int code = 0;
    int idle_ms = 0;    // nonzero: a span of idle time, no key
};

// Printable bytes and bytes from 80h are those characters; Enter, Esc, Tab
// and the two backspaces are their own bytes; other control bytes name the
// special keys and idle spans, so a seed stays readable.
inline Fuzz_Key Fuzz_Key_Of(std::uint8_t byte) {
    switch (byte) {
    case 0x01: return {Key_Up};
    case 0x02: return {Key_Down};
    case 0x03: return {Key_Left};
    case 0x04: return {Key_Right};
    case 0x05: return {Key_PgUp};
    case 0x06: return {Key_PgDn};
    case 0x07: return {Key_Home};
    case 0x0A: return {Key_End};
    case 0x0B: return {Key_Ins};
    case 0x0C: return {Key_Del};
    case 0x0E: return {Key_F1};
    case 0x0F: return {Key_F2};
    case 0x10: return {Key_F3};
    case 0x11: return {Key_F4};
    case 0x12: return {0, 1000};              // a second: a flash ends
    case 0x13: return {0, 61 * 1000};         // the clock's next minute
    case 0x14: return {0, 181 * 1000};        // past the blanker's deadline
    case 0x15: return {-45};                  // Alt+X: a key no list knows
    case 0x16: return {-130};                 // a scan code beyond the tables
    default: return {byte};                   // 0, Ctrl+letters, characters
    }
}

// Queues the key stream (at most limit items); returns the items queued.
inline std::vector<Fuzz_Key> Fuzz_Push_Keys(std::string_view bytes, std::size_t limit = 600) {
    std::vector<Fuzz_Key> keys;
    for (char c : bytes.substr(0, limit)) {
        const Fuzz_Key key = Fuzz_Key_Of(static_cast<std::uint8_t>(c));
        if (key.idle_ms) pc::scripted::push_idle(key.idle_ms);
        else pc::scripted::push_key(key.code);
        keys.push_back(key);
    }
    return keys;
}

// The items the program took from the front of the script.
inline std::size_t Fuzz_Keys_Taken(const std::vector<Fuzz_Key>& keys) {
    return keys.size() - pc::scripted::keys_left();
}

