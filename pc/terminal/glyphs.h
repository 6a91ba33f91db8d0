// How each code page 437 byte is written on this terminal: its Unicode
// glyph in UTF-8, or on other terminals the alternate character set, the
// locale's own character or a plain ASCII stand-in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc::terminal {

struct Glyph {
    std::string bytes;
    bool acs = false;   // written between smacs and rmacs
};

using Glyphs = std::array<Glyph, 256>;

// acsc: the terminal description's pairs (VT100 letter, terminal's byte);
// codeset: the locale's character set (nl_langinfo), used when not UTF-8.
Glyphs make_glyphs(bool utf8, std::string_view acsc, const char* codeset);

// The ASCII character that stands in for a byte's glyph.
char ascii_stand_in(std::uint8_t byte);

}  // namespace pc::terminal
