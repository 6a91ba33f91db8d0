// Text from outside shown outside the emulated screen: control bytes and
// bytes that are no UTF-8 character become escapes; the rest stays.
#include <gtest/gtest.h>

#include <string>

#include "pc/pc.h"

namespace {

TEST(OutsideText, ControlBytesAreEscaped) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"xterm-256color", "xterm-256color"},
        {"", ""},
        {"\x1b]0;PWNED\a\x1b[2Jx", "\\e]0;PWNED\\a\\e[2Jx"},
        {"a\tb\nc\rd\be\vf\fg", "a\\tb\\nc\\rd\\be\\vf\\fg"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        {"caf\xC3\xA9 \xE2\x94\x82 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x94\x82 \xF0\x9F\x98\x80"},   // é │ 😀
        {"\xC2\x9B" "2J", "\\xc2\\x9b2J"},           // C1 CSI as UTF-8
        {"\x9b" "2J", "\\x9b2J"},                    // C1 CSI as one byte
        {"\xC2\xA0", "\xC2\xA0"},                    // no-break space: the first after C1
        {"\xB0\xB1\xDB", "\\xb0\\xb1\\xdb"},         // code page 437 shades: not UTF-8
        {"\xC0\x9B", "\\xc0\\x9b"},                  // an overlong form of CSI
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},         // a surrogate
        {"\xE2\x94", "\\xe2\\x94"},                  // cut short
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(pc::outside_text(c.in), c.out);
    }
}

}  // namespace
