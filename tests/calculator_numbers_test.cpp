// Numbers are kept as typed: every number the display accepts is held and
// shown with the digits typed, and a sum or difference of two of them is
// exact to the decimals shown when it fits. The oracle knows no floating
// point: the typed digits as an integer count of the last decimal, added
// or subtracted, and printed with printf's integer formats.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "calculator_fixture.h"

namespace {

using pc::scripted::render;

// The typed number in units of its last shown decimal. Pre: the text is
// digits with at most one point and at most `decimals` digits after it, 18
// characters at most, as the calculator takes them; so it is below 10^18,
// and a sum or difference of two of them fits in 63 bits.
std::int64_t oracle_units(const std::string& typed, int decimals) {
    const std::size_t point = typed.find('.');
    std::string digits = typed.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : typed.substr(point + 1);
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    std::int64_t units = 0;
    for (char c : digits + fraction) units = units * 10 + (c - '0');
    return units;
}

// What the display shows for units / 10^decimals: 18 characters,
// right-aligned; nothing when the text needs more.
std::optional<std::string> oracle_text(std::int64_t units, int decimals) {
    std::uint64_t one = 1;
    for (int i = 0; i < decimals; ++i) one *= 10;
    const std::uint64_t size =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    const char* sign = units < 0 ? "-" : "";
    char text[64];
    if (decimals == 0)
        std::snprintf(text, sizeof text, "%s%" PRIu64, sign, size);
    else
        std::snprintf(text, sizeof text, "%s%" PRIu64 ".%0*" PRIu64, sign, size / one, decimals,
                      size % one);
    const std::string shown = text;
    if (shown.size() > 18) return std::nullopt;
    return std::string(18 - shown.size(), ' ') + shown;
}

// How the second number reaches the first.
enum class Via {
    Entry,      // no second number: the first is typed, then `refused`
    Equals,     // a, the operator, b, =
    Subtotal,   // a, the operator, b, S
    Memory,     // a M+, clear entry, b M+ or M-, MR
};

struct Case {
    int decimals;   // set with F before typing
    std::string a;
    char op;        // '+', '-' or (at F0) '*'
    std::string b;
    Via via;
    std::string refused = "";   // typed after an entry: one character too many
};

TEST_F(CalculatorTest, NumbersAreKeptAsTyped) {
    const std::string nines17(17, '9'), nines18(18, '9');
    const Case cases[] = {
        // Seen: E and 0.00, locked until C.
        {2, "999999999999999.99", 0, "", Via::Entry},
        // Seen: 100000000000000000 at F0.
        {0, nines17, 0, "", Via::Entry},
        // The largest entries of each width (below 2^60 at F0); the 19th
        // character is refused.
        {0, nines18, 0, "", Via::Entry, "9"},
        {0, nines18, 0, "", Via::Entry, ".9"},
        {1, "9999999999999999.9", 0, "", Via::Entry, "9"},
        {2, "999999999999999.99", 0, "", Via::Entry, "9"},
        {9, "99999999.999999999", 0, "", Via::Entry, "9"},
        {5, "999999999999.99999", 0, "", Via::Entry},
        // These two held with doubles too.
        {2, "123456789012345.67", '-', "0.01", Via::Equals},
        {9, "0.1", '+', "0.2", Via::Equals},
        {9, "12345678.1", '+', "0.2", Via::Equals},
        {9, "99999999.999999999", '-', "0.000000001", Via::Equals},
        {2, "999999999999999.99", '-', "999999999999999.98", Via::Equals},
        {2, "999999999999999.99", '-', "999999999999999.99", Via::Equals},   // 0.00, no minus
        // Where a long double's last bit is widest against the last decimal
        // shown: just under 10^16 at F1, and above 2^53, where a double
        // holds no odd integer.
        {1, "9999999999999999.9", '-', "0.1", Via::Equals},
        {1, "9007199254740993.1", '+', "0.1", Via::Equals},
        {4, "9999999999999.9999", '-', "0.0001", Via::Equals},
        {0, "500000000000000000", '+', "499999999999999999", Via::Equals},
        {0, nines18, '-', "1", Via::Equals},
        // The overflow at the 19th character: a digit more, or the minus sign.
        {2, "999999999999999.99", '+', "0.01", Via::Equals},
        {0, nines18, '+', "1", Via::Equals},
        {9, "99999999.999999999", '+', "0.000000001", Via::Equals},
        {2, "0.01", '-', "999999999999999.99", Via::Equals},
        {2, "0.01", '-', "99999999999999.99", Via::Equals},                  // 18: fits
        // A subtotal and the memory are the same sums.
        {2, "999999999999999.98", '+', "0.01", Via::Subtotal},
        {2, "999999999999999.99", '-', "0.01", Via::Memory},
        {0, nines17, '+', nines17, Via::Memory},
        // An integer product that fits 64 bits is exact too.
        {0, "999999999", '*', "999999999", Via::Equals},
    };
    for (const Case& c : cases) {
        // Texts appended piece by piece: GCC 12 at -O3 sees a false overlap
        // in "literal" + string (-Werror=restrict).
        std::string trace = "F";
        trace += std::to_string(c.decimals);
        for (const std::string& piece : {std::string(" "), c.a, c.refused, std::string(" "),
                                         c.op ? std::string(1, c.op) : std::string(), std::string(" "), c.b})
            trace += piece;
        SCOPED_TRACE(trace);
        const std::int64_t a = oracle_units(c.a, c.decimals);
        const std::int64_t b = oracle_units(c.b, c.decimals);
        std::int64_t result = a;
        if (c.op == '+') result = a + b;
        if (c.op == '-') result = a - b;
        if (c.op == '*') result = a * b;   // Pre: at F0 and within 63 bits
        const std::optional<std::string> shown = oracle_text(result, c.decimals);
        const std::string zero = *oracle_text(0, c.decimals);
        const std::string mark(1, c.op);

        std::string keys = "f";
        keys += std::to_string(c.decimals);
        keys += c.a;
        switch (c.via) {
        case Via::Entry: keys += c.refused; break;
        case Via::Equals: keys += mark + c.b + "="; break;
        case Via::Subtotal: keys += mark + c.b + "S"; break;
        case Via::Memory: keys += "M+E" + c.b + "M" + mark + "MR"; break;
        }
        SetUp();
        EXPECT_FALSE(Run_Calculator(Keys(keys)));
        EXPECT_EQ(Display(), shown.value_or(zero)) << render();
        EXPECT_EQ(Signs(), std::string(c.via == Via::Memory ? "M" : " ") + (shown ? " " : "E"));

        std::vector<std::string> tape;
        const std::string first = *oracle_text(a, c.decimals), second = *oracle_text(b, c.decimals);
        const std::string total = shown ? *shown + "   " : zero + " E ";
        switch (c.via) {
        case Via::Entry: break;
        case Via::Equals: tape = {first + "  " + mark, second + "  =", total, Blank_Line()}; break;
        case Via::Subtotal: tape = {first + "  " + mark, second + "  S", total}; break;
        case Via::Memory:
            tape = {first + " M+", second + " M" + mark, shown ? *shown + " MR" : zero + " ER"};
            break;
        }
        EXPECT_EQ(Tape_Window(), Window_Of(tape)) << render();
    }
}

}  // namespace
