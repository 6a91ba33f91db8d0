#include "pc/cp437.h"

#include <array>
#include <unordered_map>

namespace pc {

namespace {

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
        p[0] = 0;
        return p;
    }();
    return points;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t byte) { return cp437_code_points()[byte]; }

std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point) {
    if (code_point < 0x20 || code_point == 0x7F) return static_cast<std::uint8_t>(code_point);
    static const std::unordered_map<char32_t, std::uint8_t> back = [] {
        std::unordered_map<char32_t, std::uint8_t> m;
        for (int i = 1; i < 256; ++i) m.emplace(cp437_code_points()[i], static_cast<std::uint8_t>(i));
        return m;
    }();
    auto it = back.find(code_point);
    if (it == back.end()) return std::nullopt;
    return it->second;
}

std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) out += kCp437Utf8[static_cast<unsigned char>(c)];
    return out;
}

}  // namespace pc
