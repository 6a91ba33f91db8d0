// 256-bit products and quotients of unsigned 128-bit numbers: what the
// calculator's 18-place decimals need to multiply and divide exactly before
// rounding.
#pragma once

using Unsigned_128 = unsigned __int128;

struct Unsigned_256 {
    Unsigned_128 High = 0;
    Unsigned_128 Low = 0;
};

Unsigned_256 Wide_Multiply(Unsigned_128 a, Unsigned_128 b);
// Pre: divisor is above 0 and below 2^127.
Unsigned_256 Wide_Divide(Unsigned_256 dividend, Unsigned_128 divisor, Unsigned_128& remainder);
// Whether a quotient rounds up, by its remainder: half goes to the even one.
// Pre: remainder < divisor < 2^127.
bool Rounds_Up(Unsigned_128 quotient, Unsigned_128 remainder, Unsigned_128 divisor);
