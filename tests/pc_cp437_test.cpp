// The code page 437 glyph table against the C library's own converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

#include "pc/cp437.h"

namespace {

// Checks the glyph table for code page 437 in both directions. The helper converts one byte
// through iconv as the reference for the printable range; the other tests need no reference, as
// they check that the glyphs are distinct and one cell wide, and that the input map leads back to
// the same byte.
std::string iconv_cp437_to_utf8(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "CP437");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* in_p = in;
    char* out_p = out;
    std::size_t in_left = 1, out_left = sizeof out;
    iconv(cd, &in_p, &in_left, &out_p, &out_left);
    iconv_close(cd);
    return std::string(out, static_cast<std::size_t>(out_p - out));
}

TEST(Cp437, PrintableBytesAgreeWithIconv) {
    for (int b = 32; b < 256; ++b) {
        if (b == 127) continue;   // iconv gives DEL; the PC shows a house
        EXPECT_EQ(pc::kCp437Utf8[b], iconv_cp437_to_utf8(static_cast<unsigned char>(b))) << b;
    }
}

TEST(Cp437, ControlCodesShowAsDistinctSingleWidthGlyphs) {
    // wcwidth goes by LC_CTYPE, so it needs a UTF-8 locale to know these characters.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::set<char32_t> seen;
    for (int b = 1; b < 256; ++b) {
        char32_t cp = pc::cp437_to_unicode(static_cast<std::uint8_t>(b));
        EXPECT_GE(cp, 0x20u) << b;
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp)), 1) << b;
        EXPECT_TRUE(seen.insert(cp).second) << "duplicate glyph for byte " << b;
    }
}

TEST(Cp437, InputMapIsTheInverse) {
    for (int b = 32; b < 256; ++b) {
        auto back = pc::unicode_to_cp437(pc::cp437_to_unicode(static_cast<std::uint8_t>(b)));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, b);
    }
    // A carriage return typed as input keeps its code 13, though byte 13 also has a glyph of its
    // own. The euro sign is not in the code page and gives no value.
    EXPECT_EQ(pc::unicode_to_cp437(U'\r'), 13);
    EXPECT_EQ(pc::unicode_to_cp437(U'é'), 0x82);
    EXPECT_EQ(pc::unicode_to_cp437(U'€'), std::nullopt);
}

}  // namespace
