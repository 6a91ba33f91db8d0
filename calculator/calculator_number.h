// The calculator's numbers: decimals with 18 places, below 10^20 in size.
// Every number an entry can hold is one exactly, and so is every sum and
// difference of them: .01 + .04 - .05 is 0, which = and division see as 0.
// A product or quotient is rounded to 18 places, half to even. A result of
// 10^20 or more is too large: it shows as E and 0 like any number the
// display cannot hold, and stays too large whatever is done with it, so
// that no digit is ever lost on the way back.
#pragma once

#include <concepts>
#include <string_view>

#include "calculator/wide_unsigned.h"

using Signed_128 = __int128;

class Calculator_Number {
public:
    static constexpr int Places = 18;
    static constexpr Signed_128 One = 1'000'000'000'000'000'000;   // 10^Places units

    Calculator_Number() = default;
    template <std::integral T>
    Calculator_Number(T whole) : units_(static_cast<Signed_128>(whole) * One) {}   // below 2^64: fits
    // The binary value rounded to 18 places.
    template <std::floating_point T>
    Calculator_Number(T value) : Calculator_Number(of_binary(static_cast<long double>(value))) {}

    // Digits with at most one point, as typed, a minus before them allowed;
    // empty, or the point alone, is 0. Anything else, more than 18 places
    // included, is too large.
    static Calculator_Number Of_Text(std::string_view text);
    // Too large when |units| reaches 10^38.
    static Calculator_Number Of_Units(Signed_128 units);
    static Calculator_Number Too_Large();

    bool Is_Too_Large() const { return too_large_; }
    Signed_128 Units() const { return units_; }   // the value times 10^18; 0 when too large
    Unsigned_128 Size() const;                    // |Units()|

    Calculator_Number operator-() const;
    friend Calculator_Number operator+(const Calculator_Number& a, const Calculator_Number& b);
    friend Calculator_Number operator-(const Calculator_Number& a, const Calculator_Number& b);
    friend Calculator_Number operator*(const Calculator_Number& a, const Calculator_Number& b);
    // A zero divisor gives too large.
    friend Calculator_Number operator/(const Calculator_Number& a, const Calculator_Number& b);
    Calculator_Number& operator+=(const Calculator_Number& b) { return *this = *this + b; }
    Calculator_Number& operator-=(const Calculator_Number& b) { return *this = *this - b; }
    Calculator_Number& operator*=(const Calculator_Number& b) { return *this = *this * b; }
    Calculator_Number& operator/=(const Calculator_Number& b) { return *this = *this / b; }
    friend bool operator==(const Calculator_Number& a, const Calculator_Number& b) = default;

private:
    static Calculator_Number of_binary(long double value);

    Signed_128 units_ = 0;
    bool too_large_ = false;
};
