#include "calculator/wide_unsigned.h"

#include <cstdint>

Unsigned_256 Wide_Multiply(Unsigned_128 a, Unsigned_128 b) {
    const Unsigned_128 mask = ~std::uint64_t{0};
    const Unsigned_128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
    const Unsigned_128 low = a0 * b0, cross1 = a0 * b1, cross2 = a1 * b0;
    // Below 3 * 2^64: the carry into the high half is its top bits.
    const Unsigned_128 middle = (low >> 64) + (cross1 & mask) + (cross2 & mask);
    return {a1 * b1 + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64), (low & mask) | (middle << 64)};
}

// Bit by bit: the remainder stays below the divisor, so its shift never
// overflows. 256 steps are nothing next to a key press.
Unsigned_256 Wide_Divide(Unsigned_256 dividend, Unsigned_128 divisor, Unsigned_128& remainder) {
    Unsigned_256 quotient;
    remainder = 0;
    for (int bit = 255; bit >= 0; --bit) {
        const Unsigned_128 word = bit >= 128 ? dividend.High : dividend.Low;
        remainder = remainder << 1 | (word >> (bit % 128) & 1);
        if (remainder < divisor) continue;
        remainder -= divisor;
        (bit >= 128 ? quotient.High : quotient.Low) |= Unsigned_128{1} << (bit % 128);
    }
    return quotient;
}

bool Rounds_Up(Unsigned_128 quotient, Unsigned_128 remainder, Unsigned_128 divisor) {
    const Unsigned_128 twice = remainder * 2;
    return twice > divisor || (twice == divisor && (quotient & 1) != 0);
}
