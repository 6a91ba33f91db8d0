#include "pc/scan_codes.h"

namespace pc {

namespace {

// Rows of the US layout, unshifted and shifted, with the scan code of
// their first key.
struct ScanRow {
    const char* plain;
    const char* shifted;
    std::uint8_t first;
};
constexpr ScanRow kScanRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"zxcvbnm,./", "ZXCVBNM<>?", 0x2C},
};

}  // namespace

std::uint8_t scan_for_char(std::uint8_t ch) {
    switch (ch) {
    case 8: return 0x0E;      // Backspace
    case 127: return 0x0E;    // Ctrl+Backspace
    case 9: return 0x0F;
    case 10: return 0x1C;     // Ctrl+Enter
    case 13: return 0x1C;
    case 27: return 0x01;
    case ' ': return 0x39;
    case '\\': case '|': case 28: return 0x2B;
    default: break;
    }
    // Ctrl+letter gives the letter's scan code.
    if (ch >= 1 && ch <= 26) ch = static_cast<std::uint8_t>(ch + 'a' - 1);
    for (const ScanRow& row : kScanRows)
        for (int i = 0; row.plain[i]; ++i)
            if (static_cast<std::uint8_t>(row.plain[i]) == ch ||
                static_cast<std::uint8_t>(row.shifted[i]) == ch)
                return static_cast<std::uint8_t>(row.first + i);
    return 0;
}

std::uint16_t word_for_char(std::uint8_t ch) {
    return static_cast<std::uint16_t>(scan_for_char(ch) << 8 | ch);
}

std::uint16_t alt_word_for_char(std::uint8_t ch) {
    // Alt with the digit row has scan codes of its own.
    static constexpr char kDigitRow[] = "1234567890-=";
    for (int i = 0; kDigitRow[i]; ++i)
        if (kDigitRow[i] == ch) return static_cast<std::uint16_t>((0x78 + i) << 8);
    if (ch < 0x21 || ch > 0x7E) return 0;
    return static_cast<std::uint16_t>(scan_for_char(ch) << 8);
}

}  // namespace pc
