#include "pc/terminal/glyphs.h"

#include <iconv.h>

#include "pc/cp437.h"

namespace pc::terminal {

namespace {

// Stand-ins for bytes whose glyph a terminal lacks, 16 a line like a
// code chart; 20h..7Eh stand for themselves.
constexpr const char* kStandIns[16] = {
    " @@*****ooOMFdd*",   // 0x  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS_|^v><L-^v",   // 1x  ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    nullptr, nullptr, nullptr, nullptr, nullptr,
    "pqrstuvwxyz{|}~^",   // 7x  ... ⌂
    "CueaaaaceeeiiiAA",   // 8x  ÇüéâäàåçêëèïîìÄÅ
    "EaAooouuyOUcLYPf",   // 9x  ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "aiounNao?--%%!<>",   // Ax  áíóúñÑªº¿⌐¬½¼¡«»
    ".:#|++++++|+++++",   // Bx  ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-++++++++=++",   // Cx  └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#####",   // Dx  ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "aBGpSsutFTOd8fen",   // Ex  αßΓπΣσµτΦΘΩδ∞φε∩
    "=+><()/~o..Vn2# ",   // Fx  ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■
};

// Glyphs the VT100 alternate character set draws, by the letter that
// selects them; double and mixed lines fall back to the single ones.
struct AcsGlyph {
    char letter;
    const char* glyphs;   // UTF-8, concatenated
};
constexpr AcsGlyph kAcsGlyphs[] = {
    {'q', "─═"},         {'x', "│║"},         {'l', "┌╔╒╓"},       {'k', "┐╗╕╖"},
    {'m', "└╚╘╙"},       {'j', "┘╝╛╜"},       {'t', "├╠╞╟"},       {'u', "┤╣╡╢"},
    {'v', "┴╩╧╨"},       {'w', "┬╦╤╥"},       {'n', "┼╬╪╫"},       {'a', "▒▓"},
    {'h', "░"},          {'0', "█"},          {'`', "♦"},          {'f', "°"},
    {'g', "±"},          {'y', "≤"},          {'z', "≥"},          {'{', "π"},
    {'}', "£"},          {'~', "•∙·"},        {',', "←"},          {'+', "→"},
    {'.', "↓"},          {'-', "↑"},
};

// The terminal's byte for an alternate-set letter, 0 when it has none.
char glyphs_acs_byte(std::string_view acsc, char letter) {
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
        if (acsc[i] == letter) return acsc[i + 1];
    return 0;
}

bool glyphs_acs(std::string_view acsc, std::string_view utf8, Glyph& out) {
    for (const AcsGlyph& entry : kAcsGlyphs) {
        if (std::string_view(entry.glyphs).find(utf8) == std::string_view::npos) continue;
        char byte = glyphs_acs_byte(acsc, entry.letter);
        // ░ without its own letter takes the checkerboard.
        if (!byte && entry.letter == 'h') byte = glyphs_acs_byte(acsc, 'a');
        if (!byte) return false;
        out = {std::string(1, byte), true};
        return true;
    }
    return false;
}

// The glyph in the locale's character set, when it has it as one byte.
bool glyphs_locale(iconv_t cd, std::string_view utf8, Glyph& out) {
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in(utf8);
    char result[8];
    char* in_ptr = in.data();
    char* out_ptr = result;
    std::size_t in_left = in.size(), out_left = sizeof result;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) return false;
    if (out_ptr - result != 1 || static_cast<unsigned char>(result[0]) < 0xA0) return false;
    out = {std::string(result, 1), false};
    return true;
}

}  // namespace

char ascii_stand_in(std::uint8_t byte) {
    const char* line = kStandIns[byte >> 4];
    if (!line) return static_cast<char>(byte);
    return line[byte & 15];
}

Glyphs make_glyphs(bool utf8, std::string_view acsc, const char* codeset) {
    Glyphs glyphs;
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    if (!utf8 && codeset) cd = iconv_open(codeset, "UTF-8");
    for (int i = 0; i < 256; ++i) {
        std::uint8_t byte = static_cast<std::uint8_t>(i);
        Glyph& g = glyphs[byte];
        if (utf8) {
            g.bytes = kCp437Utf8[byte];
            continue;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            g.bytes = std::string(1, static_cast<char>(byte));
            continue;
        }
        std::string_view glyph = kCp437Utf8[byte];
        if (glyphs_acs(acsc, glyph, g) || glyphs_locale(cd, glyph, g)) continue;
        g.bytes = std::string(1, ascii_stand_in(byte));
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return glyphs;
}

}  // namespace pc::terminal
