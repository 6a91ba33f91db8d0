// The key decoder: any pending bytes, before and after the Esc deadline,
// with either erase byte, UTF-8 or Latin-1 input and a terminal
// description's own sequences.
//
// Properties: consumed never exceeds the bytes; a key, a paste mark or
// "not a key" consumes at least one byte, a complete key has a word, and
// waiting for more consumes nothing and never happens after the deadline;
// a decision depends only on the bytes it consumed; decoding to the end
// after the deadline always gets through every byte.
//
// With flag 8 the input builds a mouse report (SGR with any numbers, or
// X10 with any bytes), maybe cut short, then any bytes: a report is never a
// key and never leaves a stray character, whole or cut, and every part of
// it waits for the rest, so a report split across reads is one event.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_support.h"
#include "pc/terminal/keys.h"

namespace {

using pc::terminal::decode_key;
using pc::terminal::KeyMap;
using pc::terminal::KeyResult;
using pc::terminal::KeyStatus;

// Sequences a terminal description may give, some longer than the
// built-in grammar's and some its prefixes.
KeyMap decoder_map(std::uint8_t flags) {
    KeyMap map;
    map.erase = flags & 1 ? 8 : 127;
    map.utf8 = (flags & 2) == 0;
    if (flags & 4) {
        map.sequences = {{"\x1bOP", 0x3B00},   {"\x1b[11~", 0x3B00}, {"\x1b[A", 0x4800},
                         {"\x1b[1;5", 0x7300}, {"\x1b", 0x011B},     {"\x1b[[A", 0x3B00},
                         {"\x1b[3~", 0x5300},  {"\x1bOM", 0x1C0D}};
    }
    return map;
}

bool decoder_same(const KeyResult& a, const KeyResult& b) {
    return a.status == b.status && a.word == b.word && a.consumed == b.consumed;
}

void decoder_check(std::string_view pending, bool expired, const KeyMap& map) {
    const KeyResult result = decode_key(pending, expired, map);
    FUZZ_CHECK(result.consumed <= pending.size(), "consumed never exceeds the input");
    if (result.status == KeyStatus::NeedMore) {
        FUZZ_CHECK(result.consumed == 0, "waiting for more consumes nothing");
        FUZZ_CHECK(!expired || pending.empty(), "after the deadline a sequence is decided");
        return;
    }
    FUZZ_CHECK(result.consumed >= 1, "a decision consumes at least one byte");
    if (result.status == KeyStatus::Complete) FUZZ_CHECK(result.word != 0, "a key has a word");
    // The bytes after the decided ones played no part in it.
    FUZZ_CHECK(decoder_same(decode_key(pending.substr(0, result.consumed), true, map), result),
               "a decision rests on the bytes it consumed");
}

// A decimal number of any length, each input byte one digit.
std::string decoder_digits(std::string_view bytes) {
    std::string digits;
    for (char c : bytes) digits += static_cast<char>('0' + static_cast<std::uint8_t>(c) % 10);
    return digits;
}

// Pre: the input's flag byte is taken. Kind byte, then for SGR the button,
// column and row as digit runs ending at ",", else three raw bytes; then
// the length to cut the report to (past its end: whole). Sets whole.
std::string decoder_report(Fuzz_Input& input, bool& whole) {
    const std::uint8_t kind = input.Byte();
    std::string report;
    if (kind & 1) {
        report = "\x1b[M";
        for (int i = 0; i < 3; ++i) report += static_cast<char>(input.Byte());
    } else {
        // Appended piece by piece: GCC 12 at -O3 sees a false overlap in
        // "literal" + string (-Werror=restrict).
        report = "\x1b[<";
        for (int i = 0; i < 3; ++i) {
            if (i > 0) report += ';';
            report += decoder_digits(input.Part(","));
        }
        report += kind & 2 ? 'm' : 'M';
    }
    const std::uint8_t cut = input.Byte();
    whole = cut >= report.size();
    if (!whole) report.resize(std::max<std::size_t>(cut, 3));
    return report;
}

void decoder_check_report(std::string_view report, bool whole, std::string_view after) {
    const KeyMap map;   // no described sequences: only the built-in grammar
    for (std::size_t part = 1; part < report.size(); ++part)
        FUZZ_CHECK(decode_key(report.substr(0, part), false, map).status == KeyStatus::NeedMore,
                   "a part of a report waits for the rest");
    std::string bytes(report);
    if (whole) bytes += after;
    for (bool expired : {false, true}) {
        const KeyResult result = decode_key(bytes, expired, map);
        if (!whole && !expired) {
            FUZZ_CHECK(result.status == KeyStatus::NeedMore, "a report cut short waits for the rest");
            continue;
        }
        FUZZ_CHECK(result.status == KeyStatus::Mouse || result.status == KeyStatus::NotAKey,
                   "a report is never a key");
        FUZZ_CHECK(result.consumed == report.size(), "a report leaves no stray character");
        if (result.status == KeyStatus::Mouse) {
            FUZZ_CHECK(whole, "only a whole report is an event");
            FUZZ_CHECK(result.mouse.column >= 0 && result.mouse.row >= 0, "cells count from 0");
            FUZZ_CHECK(result.mouse.button >= -1 && result.mouse.button <= 2, "a button is one of three");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz_Input input{std::string_view(reinterpret_cast<const char*>(data), size)};
    const std::uint8_t flags = input.Byte();
    const KeyMap map = decoder_map(flags);
    std::string built;
    if (flags & 8) {
        bool whole = false;
        const std::string report = decoder_report(input, whole);
        decoder_check_report(report, whole, input.rest);
        built = report + std::string(input.rest);
        input.rest = built;
    }
    const std::string_view bytes = input.rest;

    decoder_check(bytes, false, map);
    decoder_check(bytes, true, map);
    // As the input loop reads it: keys while they are whole, the rest when
    // the deadline has passed.
    std::string_view pending = bytes;
    while (!pending.empty()) {
        KeyResult result = decode_key(pending, false, map);
        if (result.status == KeyStatus::NeedMore) result = decode_key(pending, true, map);
        FUZZ_CHECK(result.status != KeyStatus::NeedMore && result.consumed >= 1 &&
                       result.consumed <= pending.size(),
                   "the deadline decides every pending byte");
        pending.remove_prefix(result.consumed);
        decoder_check(pending, false, map);
    }
    return 0;
}
