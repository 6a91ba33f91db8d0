// The key decoder: any pending bytes, before and after the Esc deadline,
// with either erase byte, UTF-8 or Latin-1 input and a terminal
// description's own sequences.
//
// Properties: consumed never exceeds the bytes; a key, a paste mark or
// "not a key" consumes at least one byte, a complete key has a word, and
// waiting for more consumes nothing and never happens after the deadline;
// a decision depends only on the bytes it consumed; decoding to the end
// after the deadline always gets through every byte.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz_Input input{std::string_view(reinterpret_cast<const char*>(data), size)};
    const KeyMap map = decoder_map(input.Byte());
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
