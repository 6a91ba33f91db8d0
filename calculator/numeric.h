// Numeric mode: the registers of one opening and what each key does to them.
#pragma once

#include <cstdint>
#include <string>

#include "calculator/number_text.h"
#include "calculator/tape.h"
#include "screen/output.h"

struct Numeric_Registers {
    Calculator_Number Accumulator = 0;      // running result
    Calculator_Number Operand = 0;          // the number entered last, or re-used
    Calculator_Number Display_Value = 0;    // the number in the display window
    Calculator_Number Memory = 0;           // M+, M-, MR, MC
    char Pending_Operator = 0;              // waiting for its second operand; 0: none
    std::uint8_t Operation_Pending = 0;
    std::uint8_t Error_State = 0;           // the display overflowed
    std::int16_t Decimals = 2;              // digits after the point, 0 to 9
    std::string Entry_Text;                 // digits and point typed, at most 18
};

// Acts on one key of numeric mode; saved is the screen under the picture,
// for F1 to F4, which move it.
void Numeric_Key(std::int16_t key, Numeric_Registers& registers, Tape& tape, const Screen_Copy& saved);
