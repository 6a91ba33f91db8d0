/*
 * Checks whether a typed number has room for another digit, applies one operator to a running
 * result, and lets a key change the number of decimals. The functions keep no state of their own:
 * results go back through the return value or a reference.
 */
#include "calculator/arithmetic.h"

#include <string>

#include "calculator/numeric_mouse.h"

// Digits, point and decimals must fit in the 18 characters of the display.
int Digit_Allowed(std::string_view entry_text, std::int16_t decimals) {
    const std::size_t point = entry_text.find('.');
    if (point == std::string_view::npos) {
        // Room is kept for the point and the decimals: with 2 decimals, 15 whole digits + 1 + 2
        // make 18.
        const std::size_t limit = decimals == 0 ? 18 : static_cast<std::size_t>(17 - decimals);
        return entry_text.size() < limit ? 1 : 0;
    }
    return entry_text.size() - point - 1 < static_cast<std::size_t>(decimals) ? 1 : 0;
}

void Apply_Operator(char operator_key, Calculator_Number operand, Calculator_Number& accumulator) {
    switch (operator_key) {
    case '*': accumulator *= operand; break;
    case '+': accumulator += operand; break;
    case '-': accumulator -= operand; break;
    case '/':
        if (operand != 0) accumulator /= operand;
        break;
    default: break;
    }
}

void Read_Decimals(std::int16_t& decimals, Calculator_Number display_value) {
    const std::int16_t key = Numeric_Read_Key(true);
    if (key < '0' || key > '9') return;
    std::string text;
    const auto wanted = static_cast<std::int16_t>(key - '0');
    if (Number_Text(display_value, wanted, text)) decimals = wanted;
}
