// Code page 437 glyphs as UTF-8, and the way back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The glyph each byte shows as, in UTF-8 (NUL as a blank).
extern const char* const kCp437Utf8[256];

// The code point a byte shows as; NUL stays 0.
char32_t cp437_to_unicode(std::uint8_t byte);
// The byte that shows a code point, when code page 437 has it. NUL and the
// ASCII control codes map to themselves, so typed controls stay controls.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);
// A byte string as UTF-8, for failure messages and snapshots.
std::string cp437_to_utf8(std::string_view bytes);
// Text read from a file: when it is valid UTF-8 that holds non-ASCII
// characters or begins with a byte-order mark, each character becomes its
// code page 437 byte ("?" where there is none) and the mark goes; otherwise
// nothing.
std::optional<std::string> utf8_to_cp437(std::string_view bytes);
// Where bytes stop being well-formed UTF-8, or npos when they never do.
std::size_t utf8_invalid_at(std::string_view bytes);

}  // namespace pc
