// The calculator's decimals of 18 places: products and quotients rounded
// half to even, and the edge at 10^20 past which a number is too large and
// stays so.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "calculator/calculator_number.h"
#include "calculator/number_text.h"
#include "calculator/wide_unsigned.h"
#include "calculator_fixture.h"

namespace {

const char* const Too_Large = "too large";

Calculator_Number number(const std::string& text) {
    return text == Too_Large ? Calculator_Number::Too_Large() : Calculator_Number::Of_Text(text);
}

// The value's 18 places, as digits; for the failure messages.
std::string places(const Calculator_Number& value) {
    if (value.Is_Too_Large()) return Too_Large;
    Unsigned_128 size = value.Size();
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(size % 10)));
        size /= 10;
    } while (size != 0);
    digits.insert(0, digits.size() < 19 ? 19 - digits.size() : 0, '0');
    digits.insert(digits.size() - 18, ".");
    return (value.Units() < 0 ? "-" : "") + digits;
}

Calculator_Number apply(const Calculator_Number& a, char op, const Calculator_Number& b) {
    switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return a / b;
    }
}

struct Case {
    std::string a;
    char op;
    std::string b;
    std::string result;
};

TEST(CalculatorNumber, ArithmeticRoundsToEighteenPlacesHalfToEven) {
    const std::string max = "99999999999999999999.999999999999999999";
    const Case cases[] = {
        {"0.01", '+', "0.04", "0.05"},
        {"0.05", '-', "0.04", "0.01"},
        {"0.1", '*', "3", "0.3"},
        {"0.123456789", '*', "0.987654321", "0.121932631112635269"},
        {"123456789", '*', "987654321", "121932631112635269"},
        {"-1.5", '*', "-2", "3"},
        {"1", '/', "3", "0.333333333333333333"},
        {"2", '/', "3", "0.666666666666666667"},
        {"-2", '/', "3", "-0.666666666666666667"},
        {"2", '/', "-3", "-0.666666666666666667"},
        {"1", '/', "7", "0.142857142857142857"},
        {"5", '/', "7", "0.714285714285714286"},
        {"1", '/', "4", "0.25"},
        {"0", '/', "7", "0"},
        // Places past the 18th: half goes to the even one.
        {"0.000000001", '*', "0.000000001", "0.000000000000000001"},
        {"0.000000000000000001", '*', "0.5", "0"},
        {"0.000000000000000003", '*', "0.5", "0.000000000000000002"},
        {"0.000000000000000005", '*', "0.5", "0.000000000000000002"},
        {"0.000000000000000007", '*', "0.5", "0.000000000000000004"},
        {"-0.000000000000000005", '*', "0.5", "-0.000000000000000002"},
        {"0.000000000000000001", '*', "0.51", "0.000000000000000001"},
        {"1", '/', "3000000000000000000", "0"},
        {"2", '/', "3000000000000000000", "0.000000000000000001"},
        // The edge: below 10^20 is a number, 10^20 and past is too large.
        {max, '+', "0", max},
        {max, '+', "0.000000000000000001", Too_Large},
        {"-" + max, '-', "0.000000000000000001", Too_Large},
        {max, '+', "-" + max, "0"},
        {"9999999999", '*', "10000000000", "99999999990000000000"},
        {"10000000000", '*', "10000000000", Too_Large},
        {max, '*', max, Too_Large},
        {"1", '/', "0.000000000000000001", "1000000000000000000"},
        {"100", '/', "0.000000000000000001", Too_Large},
        {max, '/', "0.000000000000000001", Too_Large},
        {"7", '/', "0", Too_Large},
        // Too large stays too large, whatever comes after.
        {Too_Large, '-', Too_Large, Too_Large},
        {Too_Large, '*', "0", Too_Large},
        {"1", '/', Too_Large, Too_Large},
        {"0", '+', Too_Large, Too_Large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " " + c.op + " " + c.b);
        EXPECT_EQ(places(apply(number(c.a), c.op, number(c.b))), places(number(c.result)));
    }
    EXPECT_TRUE((-Calculator_Number::Too_Large()).Is_Too_Large());
}

// What an entry or a binary number becomes: anything but digits with a
// point is no number, and neither is a 19th place.
TEST(CalculatorNumber, TextsAndBinaryValues) {
    const std::pair<std::string, std::string> texts[] = {
        {"", "0"}, {".", "0"}, {"12.", "12"}, {"-0.5", "-0.5"}, {"007.250", "7.25"},
        {"0.000000000000000001", "0.000000000000000001"}, {"0.0000000000000000001", Too_Large},
        {"1.2.3", Too_Large}, {"12a", Too_Large}, {"1e5", Too_Large}, {"--1", Too_Large},
        {"100000000000000000000", Too_Large}, {"000000000000000000000000000000000000000000001", "1"},
    };
    for (const auto& [text, value] : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(places(Calculator_Number::Of_Text(text)), places(number(value)));
    }
    // A binary value's exact decimals, rounded to 18 places.
    EXPECT_EQ(places(0.1), "0.100000000000000006");
    EXPECT_EQ(places(-2.5L), "-2.500000000000000000");
    EXPECT_EQ(places(0x1p66L), "73786976294838206464.000000000000000000");
    EXPECT_EQ(places(1e20), Too_Large);
    EXPECT_EQ(places(std::numeric_limits<double>::quiet_NaN()), Too_Large);
    EXPECT_EQ(places(18446744073709551615ULL), "18446744073709551615.000000000000000000");
}

// Known 256-bit products, and quotients that undo them.
TEST(CalculatorNumber, WideProductsAndQuotients) {
    const Unsigned_128 top = ~Unsigned_128{0};
    const Unsigned_256 square = Wide_Multiply(top, top);   // 2^256 - 2^129 + 1
    EXPECT_TRUE(square.High == top - 1 && square.Low == 1);
    const Unsigned_128 a = (Unsigned_128{0x0123456789abcdefULL} << 64) | 0xfedcba9876543210ULL;
    const Unsigned_128 b = (Unsigned_128{0x7fffffffffffffffULL} << 64) | 0x0000000000000005ULL;
    Unsigned_256 product = Wide_Multiply(a, b);
    Unsigned_128 remainder = 1;
    Unsigned_256 quotient = Wide_Divide(product, b, remainder);
    EXPECT_TRUE(quotient.High == 0 && quotient.Low == a && remainder == 0);
    const Unsigned_128 low = product.Low + 4;
    product.High += low < product.Low ? 1 : 0;
    product.Low = low;
    quotient = Wide_Divide(product, b, remainder);
    EXPECT_TRUE(quotient.High == 0 && quotient.Low == a && remainder == 4);
}

// The display's text is printf's "%18.*Lf" of the exact value: checked on
// values a long double holds exactly (k / 2^m, m up to 18), ties at every
// place included. A value that rounds to zero shows no minus sign.
TEST(CalculatorNumber, TextsArePrintfsOfTheExactValue) {
    std::mt19937_64 random(12);
    for (int n = 0; n < 4000; ++n) {
        const std::uint64_t k = random() >> (24 + random() % 40);
        const int m = static_cast<int>(random() % 19);
        const bool negative = random() % 2 == 0;
        Signed_128 units = static_cast<Signed_128>(k);
        for (int i = 0; i < m; ++i) units *= 5;
        for (int i = m; i < Calculator_Number::Places; ++i) units *= 10;
        const Calculator_Number value = Calculator_Number::Of_Units(negative ? -units : units);
        const long double binary = std::ldexp(static_cast<long double>(k), -m) * (negative ? -1 : 1);
        for (std::int16_t decimals = 0; decimals <= 9; ++decimals) {
            char printed[64];
            std::snprintf(printed, sizeof printed, "%18.*Lf", decimals, binary);
            std::string expected = printed;
            if (expected.find_first_of("123456789") == std::string::npos && expected.find('-') != std::string::npos)
                expected[expected.find('-')] = ' ';
            const bool fits = expected.size() <= 18;
            std::string text;
            EXPECT_EQ(Number_Text(value, decimals, text), fits) << printed;
            char zero[32];
            std::snprintf(zero, sizeof zero, "%18.*Lf", decimals, 0.0L);
            EXPECT_EQ(text, fits ? expected : zero) << printed;
        }
    }
}

// The memory is exact up to 10^20: a hundred of the largest entries and
// back again leave every digit; one more makes it too large, and it stays
// so on the way back (the display shows E and 0, its tape line E).
TEST_F(CalculatorTest, MemoryIsExactUpToItsEdgeAndTooLargePast) {
    const std::string nines(18, '9');
    for (const int over : {0, 1}) {
        SCOPED_TRACE(over);
        std::string keys = "f0" + nines;
        for (int i = 0; i < 100 + over; ++i) keys += "M+";
        for (int i = 0; i < 99 + over; ++i) keys += "M-";
        SetUp();
        EXPECT_FALSE(Run_Calculator(Keys(keys + "MR")));
        EXPECT_EQ(Display(), over ? Number(0, 0) : nines) << pc::scripted::render();
        EXPECT_EQ(Signs(), over ? "ME" : "M ");
        EXPECT_EQ(Tape_Window().back(), over ? Number(0, 0) + " ER" : nines + " MR");
    }
}

}  // namespace
