/*
 * Converts between code page 437 bytes and Unicode in both directions, with the glyph table as the
 * single source. The code point table and the reverse map are derived from it on first use and
 * then kept. Incoming UTF-8 is checked for form before it is decoded, because the decoder itself
 * checks nothing.
 */
#include "pc/cp437.h"

#include <array>
#include <unordered_map>

namespace pc {

namespace {

// Pre: s starts a well-formed character, since the lead byte alone decides how many bytes are
// read. C3 A9 gives (3 << 6) | 29h = E9h.
char32_t cp437_decode_utf8(const char* s) {
    auto b = [&](int i) { return static_cast<unsigned char>(s[i]); };
    if (b(0) < 0x80) return b(0);
    if (b(0) < 0xE0) return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    if (b(0) < 0xF0) return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
}

const std::array<char32_t, 256>& cp437_code_points() {
    static const std::array<char32_t, 256> points = [] {
        std::array<char32_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[i] = cp437_decode_utf8(kCp437Utf8[i]);
        // The glyph table shows NUL as a blank, which would otherwise decode to a space.
        p[0] = 0;
        return p;
    }();
    return points;
}

// Pre: bytes[at] >= 80h. The length of the well-formed UTF-8 character
// there (no overlong forms, no surrogates, nothing past U+10FFFF), else 0.
std::size_t cp437_utf8_length(std::string_view bytes, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const std::size_t left = bytes.size() - at;
    const unsigned char lead = b(0);
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    // Also keeps the reads below inside the view when a character is cut off at the end.
    if (length == 0 || left < length) return 0;
    // The second byte's range is narrower after these leads.
    unsigned char low = 0x80, high = 0xBF;
    // E0 80 and F0 80 would start overlong forms, ED A0 a surrogate, and F4 90 a value past
    // U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (b(1) < low || b(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

std::optional<std::string> utf8_to_cp437(std::string_view bytes) {
    // A byte-order mark alone already says the file is UTF-8.
    bool foreign = bytes.starts_with("\xEF\xBB\xBF");
    if (foreign) bytes.remove_prefix(3);
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            out.push_back(bytes[at++]);
            continue;
        }
        const std::size_t length = cp437_utf8_length(bytes, at);
        // One malformed character rejects the whole text, so a file is never converted in part.
        if (length == 0) return std::nullopt;
        foreign = true;
        out.push_back(static_cast<char>(unicode_to_cp437(cp437_decode_utf8(bytes.data() + at)).value_or('?')));
        at += length;
    }
    // Pure ASCII without a mark reads the same in both encodings, so there is nothing to convert.
    if (!foreign) return std::nullopt;
    return out;
}

std::size_t utf8_invalid_at(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = cp437_utf8_length(bytes, at);
        if (length == 0) return at;
        at += length;
    }
    return std::string_view::npos;
}

char32_t cp437_to_unicode(std::uint8_t byte) { return cp437_code_points()[byte]; }

std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point) {
    // Answered before the map, which knows bytes 01h to 1Fh and 7Fh only by their glyphs: U+0001
    // gives 01h here, while U+263A finds the same byte through the map.
    if (code_point < 0x20 || code_point == 0x7F) return static_cast<std::uint8_t>(code_point);
    static const std::unordered_map<char32_t, std::uint8_t> back = [] {
        std::unordered_map<char32_t, std::uint8_t> m;
        // Starts at 1 so that byte 0 never enters the map. emplace keeps the first entry, so the
        // lowest byte would win if two shared a glyph.
        for (int i = 1; i < 256; ++i) m.emplace(cp437_code_points()[i], static_cast<std::uint8_t>(i));
        return m;
    }();
    auto it = back.find(code_point);
    if (it == back.end()) return std::nullopt;
    return it->second;
}

std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    // Only a first guess at the size; glyphs that take three bytes in UTF-8 may make the string
    // grow.
    out.reserve(bytes.size() * 2);
    for (char c : bytes) out += kCp437Utf8[static_cast<unsigned char>(c)];
    return out;
}

}  // namespace pc
