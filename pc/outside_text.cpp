// Text from outside the program shown outside the emulated screen: on
// standard error or the real terminal before (or instead of) the screen.
// There a control byte would act on the terminal, so each is shown as an
// escape instead. (On the emulated screen every byte is a code page 437
// glyph and nothing needs this.)
#include <string>

#include "pc/pc.h"

namespace pc {

namespace {

// The length of the UTF-8 sequence at the start of bytes that encodes a
// character which is not a control (U+00A0 and up), else 0.
std::size_t outside_printable_utf8(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
    else return 0;
    if (bytes.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i) & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    // C1 controls (U+0080 to U+009F) act on some terminals as ESC sequences do.
    return code >= 0xA0 ? length : 0;
}

}  // namespace

std::string outside_text(std::string_view bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(bytes.size());
    while (!bytes.empty()) {
        const unsigned char c = static_cast<unsigned char>(bytes.front());
        std::size_t taken = 1;
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else if (c >= 0x80 && (taken = outside_printable_utf8(bytes)) > 0) {
            shown.append(bytes.substr(0, taken));
        } else {
            taken = 1;
            switch (c) {
            case 0x1B: shown += "\\e"; break;
            case '\a': shown += "\\a"; break;
            case '\b': shown += "\\b"; break;
            case '\t': shown += "\\t"; break;
            case '\n': shown += "\\n"; break;
            case '\v': shown += "\\v"; break;
            case '\f': shown += "\\f"; break;
            case '\r': shown += "\\r"; break;
            default:
                shown += "\\x";
                shown += hex[c >> 4];
                shown += hex[c & 0x0F];
            }
        }
        bytes.remove_prefix(taken);
    }
    return shown;
}

}  // namespace pc
