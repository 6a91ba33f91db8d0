// Numeric mode: the registers of one opening and the routines of its keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// The display window, row +9: the number at column +8 in VidHigh; on
// overflow "E" at column +7, 0, and the error state set.
void Show_Display(Calculator_Number value, std::int16_t decimals, std::uint8_t& error_state);
// 1 when one more digit may be typed.
int Digit_Allowed(std::string_view entry_text, std::int16_t decimals);
// A zero divisor leaves the accumulator as it is.
void Apply_Operator(char operator_key, Calculator_Number operand, Calculator_Number& accumulator);
// One more key: a digit is the new number of decimals, unless the display
// would then need more than 18 characters.
void Read_Decimals(std::int16_t& decimals, Calculator_Number display_value);
// Sets the corner, puts back the screen under the old picture, draws the
// picture and the tape for the anchor.
void Move_Calculator(int column, int row, const Screen_Copy& saved, const Tape_Line* anchor);
// Acts on one key of numeric mode.
void Numeric_Key(std::int16_t key, Numeric_Registers& registers, Tape& tape, const Screen_Copy& saved);
// The key loop, until Esc.
void Calculator_Loop(const Screen_Copy& saved, std::uint16_t cursor_shape);
