// PC text attributes to terminal styles, and the SGR bytes between styles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc::terminal {

enum class ColourDepth { Mono, Eight, Sixteen };

// What one cell looks like on the terminal. Colours are ANSI indexes 0..7.
struct Style {
    std::uint8_t fg = 7, bg = 0;
    bool bright_fg = false;   // ANSI 90..97, or bold with 8 colours
    bool bold = false, underline = false, blink = false, reverse = false;
    bool hidden = false;      // a monochrome attribute that shows nothing
    bool coloured = true;     // false: the terminal's own colours (mono)
    bool operator==(const Style&) const = default;
};

// Plain attributes, the terminal's own colours: before text of our own, and
// when the terminal is given back.
inline constexpr std::string_view kPlainSgr = "\x1b[0m";

Style style_for(std::uint8_t attribute, ColourDepth depth);

// Appends the shortest CSI ... m that turns the terminal from `from` into
// `to` (nothing when they look the same). from_known false: the terminal's
// state is unknown, so the change starts from a reset.
void append_sgr(std::string& out, const Style& from, bool from_known, const Style& to);

}  // namespace pc::terminal
