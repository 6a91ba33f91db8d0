/*
 * Does decimal arithmetic on a signed 128-bit count of units, 10^18 to the whole, beside a flag
 * for too large. The binary operators pass that flag on first, then split their operands into sign
 * and unsigned size. Products and quotients go through a 256-bit intermediate and number_rounded;
 * number_signed then applies the limit and puts the sign back. Binary values come in as text,
 * printed to 18 places and parsed by Of_Text.
 */
#include "calculator/calculator_number.h"

#include <cmath>
#include <cstdio>

#include "calculator/wide_unsigned.h"

namespace {

// 10^20 in units: the first size that is too large.
constexpr Unsigned_128 Limit = Unsigned_128{100} * Calculator_Number::One * Calculator_Number::One;

Calculator_Number number_signed(bool negative, Unsigned_256 size) {
    // High is tested too, since Low alone would make 2^128 + 5 look like 5. Below Limit the size
    // is also under 2^127, so the cast and the negation fit.
    if (size.High != 0 || size.Low >= Limit) return Calculator_Number::Too_Large();
    const auto units = static_cast<Signed_128>(size.Low);
    return Calculator_Number::Of_Units(negative ? -units : units);
}

// The quotient rounded to whole units, half to even. Pre: divisor is above
// 0 and below 2^127.
Calculator_Number number_rounded(bool negative, Unsigned_256 dividend, Unsigned_128 divisor) {
    Unsigned_128 remainder = 0;
    Unsigned_256 quotient = Wide_Divide(dividend, divisor, remainder);
    // Only a quotient below Limit is incremented, so no carry into High can occur; one that
    // reaches Limit this way is caught by number_signed.
    if (quotient.High == 0 && quotient.Low < Limit && Rounds_Up(quotient.Low, remainder, divisor))
        ++quotient.Low;
    return number_signed(negative, quotient);
}

}  // namespace

Calculator_Number Calculator_Number::Of_Units(Signed_128 units) {
    Calculator_Number number;
    number.units_ = units;
    return number.Size() < Limit ? number : Too_Large();
}

Unsigned_128 Calculator_Number::Size() const {
    // Negated as unsigned, because -2^127 has no positive counterpart in Signed_128.
    return units_ < 0 ? Unsigned_128{0} - static_cast<Unsigned_128>(units_) : static_cast<Unsigned_128>(units_);
}

Calculator_Number Calculator_Number::Too_Large() {
    Calculator_Number number;
    number.too_large_ = true;
    return number;
}

Calculator_Number Calculator_Number::Of_Text(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    Unsigned_128 size = 0;
    int places = -1;   // none before a point
    for (char c : text) {
        if (c == '.' && places < 0) {
            places = 0;
            continue;
        }
        // Tested before the multiplication: a size of at most 10^37 - 1 grows to at most 10^38 -
        // 1, still below Limit. A second point or minus also ends here.
        if (c < '0' || c > '9' || places >= Places || size >= Limit / 10) return Too_Large();
        size = size * 10 + static_cast<unsigned>(c - '0');
        if (places >= 0) ++places;
    }
    // Scales up by the places not typed: "1.5" arrives as 15 with 1 place and takes 17 more tens,
    // giving 1.5 * 10^18 units.
    for (int i = places < 0 ? 0 : places; i < Places; ++i) {
        if (size >= Limit / 10) return Too_Large();
        size *= 10;
    }
    return number_signed(negative, {0, size});
}

// printf gives the binary value's exact decimals rounded to 18 places.
Calculator_Number Calculator_Number::of_binary(long double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e20L) return Too_Large();
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", Places, value);
    return Of_Text(text);
}

Calculator_Number Calculator_Number::operator-() const {
    return too_large_ ? *this : Of_Units(-units_);
}

Calculator_Number operator+(const Calculator_Number& a, const Calculator_Number& b) {
    if (a.too_large_ || b.too_large_) return Calculator_Number::Too_Large();
    // Each is below 10^38 units, their sum below 2^128: added as sizes.
    const Unsigned_128 size_a = a.Size(), size_b = b.Size();
    const bool negative_a = a.units_ < 0, negative_b = b.units_ < 0;
    if (negative_a == negative_b) return number_signed(negative_a, {0, size_a + size_b});
    // Signs differ, so the smaller size is taken from the larger and nothing wraps: 2 + -5 gives 3
    // with b's sign.
    if (size_a >= size_b) return number_signed(negative_a, {0, size_a - size_b});
    return number_signed(negative_b, {0, size_b - size_a});
}

Calculator_Number operator-(const Calculator_Number& a, const Calculator_Number& b) { return a + -b; }

Calculator_Number operator*(const Calculator_Number& a, const Calculator_Number& b) {
    if (a.too_large_ || b.too_large_) return Calculator_Number::Too_Large();
    const bool negative = (a.units_ < 0) != (b.units_ < 0);
    return number_rounded(negative, Wide_Multiply(a.Size(), b.Size()), Calculator_Number::One);
}

Calculator_Number operator/(const Calculator_Number& a, const Calculator_Number& b) {
    if (a.too_large_ || b.too_large_ || b.units_ == 0) return Calculator_Number::Too_Large();
    const bool negative = (a.units_ < 0) != (b.units_ < 0);
    // The dividend is scaled by One first, as the units of both sides cancel in the division: 3 /
    // 2 is 3 * 10^36 / (2 * 10^18), or 1.5 * 10^18 units.
    return number_rounded(negative, Wide_Multiply(a.Size(), Calculator_Number::One), b.Size());
}
