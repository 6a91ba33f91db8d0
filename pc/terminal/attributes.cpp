#include "pc/terminal/attributes.h"

namespace pc::terminal {

namespace {

// BIOS colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2, blue 4.
constexpr std::uint8_t kBiosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void attributes_add(std::string& params, int value) {
    if (!params.empty()) params += ';';
    params += std::to_string(value);
}

// The SGR parameters that set every feature of `to` after a reset.
std::string attributes_full(const Style& to) {
    std::string p = "0";
    if (to.bold) attributes_add(p, 1);
    if (to.underline) attributes_add(p, 4);
    if (to.blink) attributes_add(p, 5);
    if (to.reverse) attributes_add(p, 7);
    if (to.coloured) {
        attributes_add(p, (to.bright_fg ? 90 : 30) + to.fg);
        attributes_add(p, 40 + to.bg);
    }
    return p;
}

// The SGR parameters that change only what differs; empty when the
// change needs a reset (colours given back to the terminal's own).
std::string attributes_delta(const Style& from, const Style& to) {
    std::string p;
    if (from.coloured && !to.coloured) return {};
    if (from.bold != to.bold) attributes_add(p, to.bold ? 1 : 22);
    if (from.underline != to.underline) attributes_add(p, to.underline ? 4 : 24);
    if (from.blink != to.blink) attributes_add(p, to.blink ? 5 : 25);
    if (from.reverse != to.reverse) attributes_add(p, to.reverse ? 7 : 27);
    if (to.coloured) {
        // Some terminals brighten the colour when bold is set and keep it
        // after bold ends: give the colour again with the change.
        if (!from.coloured || from.fg != to.fg || from.bright_fg != to.bright_fg ||
            from.bold != to.bold)
            attributes_add(p, (to.bright_fg ? 90 : 30) + to.fg);
        if (!from.coloured || from.bg != to.bg) attributes_add(p, 40 + to.bg);
    }
    return p;
}

}  // namespace

Style style_for(std::uint8_t attribute, ColourDepth depth) {
    Style s;
    bool intense = attribute & 0x08;
    s.blink = attribute & 0x80;
    if (depth == ColourDepth::Mono) {
        // The monochrome adapter: only a few attributes differ from normal.
        s.coloured = false;
        std::uint8_t fg = attribute & 0x07, bg = (attribute >> 4) & 0x07;
        if ((attribute & 0x77) == 0) {
            s.hidden = true;
            s.blink = false;
            return s;
        }
        s.bold = intense;
        if (fg == 0 && bg == 7) s.reverse = true;
        else if (fg == 1 && bg == 0) s.underline = true;
        return s;
    }
    s.fg = kBiosToAnsi[attribute & 0x07];
    s.bg = kBiosToAnsi[(attribute >> 4) & 0x07];
    if (depth == ColourDepth::Sixteen) s.bright_fg = intense;
    else s.bold = intense;
    return s;
}

void append_sgr(std::string& out, const Style& from, bool from_known, const Style& to) {
    // Hidden cells are written as blanks in the plain style.
    Style plain;
    plain.coloured = false;
    const Style& target = to.hidden ? plain : to;
    const Style& source = from.hidden ? plain : from;
    if (from_known && source == target) return;
    std::string params = attributes_full(target);
    if (from_known) {
        std::string delta = attributes_delta(source, target);
        if (!delta.empty() && delta.size() < params.size()) params = delta;
    }
    out += "\x1b[";
    out += params == "0" ? "" : params;
    out += 'm';
}

}  // namespace pc::terminal
