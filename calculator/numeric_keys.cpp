// What each key does in numeric mode: an adding machine with a tape.
#include "calculator/numeric.h"

#include <string>

#include "calculator/arithmetic.h"
#include "calculator/numeric_mouse.h"
#include "calculator/picture.h"
#include "screen/colours.h"
#include "screen/keyboard.h"

namespace {

// The corners that F1 to F4 move the picture to.
struct Corner {
    std::int16_t key;
    int column, row;
};
constexpr Corner Corners[] = {{Key_F1, 1, 1}, {Key_F2, 50, 1}, {Key_F3, 1, 3}, {Key_F4, 50, 3}};

// The digits typed, exactly: at most 18 characters, 9 places.
Calculator_Number numeric_entry_value(const std::string& entry) { return Calculator_Number::Of_Text(entry); }

void numeric_sign(int column, std::uint8_t attribute, const char* sign) {
    Put_Text(Calculator_Column + column, Calculator_Row + 9, attribute, sign);
}

void numeric_digit(Numeric_Registers& r, char digit) {
    if (!Digit_Allowed(r.Entry_Text, r.Decimals)) return;
    r.Entry_Text += digit;
    r.Operand = r.Display_Value = numeric_entry_value(r.Entry_Text);
}

void numeric_point(Numeric_Registers& r) {
    if (r.Entry_Text.size() < 18 && r.Entry_Text.find('.') == std::string::npos && r.Decimals > 0)
        r.Entry_Text += '.';
}

void numeric_backspace(Numeric_Registers& r) {
    if (r.Entry_Text.empty()) return;
    r.Entry_Text.pop_back();
    r.Operand = r.Display_Value = numeric_entry_value(r.Entry_Text);
}

// With no number typed since the last operator the operand is used again,
// as on an adding machine: 5 + 3 + + gives 8 and then 11.
void numeric_operator(Numeric_Registers& r, Tape& tape, char operator_key) {
    r.Entry_Text.clear();
    const char mark[] = {' ', operator_key, '\0'};
    Add_Tape_Line(tape, r.Operand, r.Decimals, mark, 0);
    if (r.Operation_Pending) {
        Apply_Operator(r.Pending_Operator, r.Operand, r.Accumulator);
    } else {
        r.Accumulator = r.Operand;
        r.Operand = 0;
        r.Operation_Pending = 1;
    }
    r.Pending_Operator = operator_key;
    r.Display_Value = r.Accumulator;
}

// Enter or = (a total, with a blank line under it), or S (a subtotal).
void numeric_total(Numeric_Registers& r, Tape& tape, const char* operand_mark, int blank_lines) {
    if (r.Accumulator == 0) return;
    Add_Tape_Line(tape, r.Display_Value, r.Decimals, operand_mark, 0);
    if (r.Operation_Pending) Apply_Operator(r.Pending_Operator, r.Operand, r.Accumulator);
    r.Display_Value = r.Accumulator;
    Add_Tape_Line(tape, r.Display_Value, r.Decimals, "  ", blank_lines);
    r.Operation_Pending = 0;
    r.Pending_Operator = 0;
    r.Entry_Text.clear();
    r.Operand = r.Accumulator;
}

// 200 + 10 % is 220, 200 - 10 % is 180, 200 * 15 % is 30.
void numeric_percent(Numeric_Registers& r, Tape& tape) {
    if (r.Pending_Operator == 0) return;
    Add_Tape_Line(tape, r.Display_Value, r.Decimals, " %", 0);
    const Calculator_Number part = r.Operand / 100 * r.Accumulator;
    Calculator_Number result = part;
    if (r.Pending_Operator != '*') {
        result = r.Accumulator;
        Apply_Operator(r.Pending_Operator, part, result);
    }
    r.Accumulator = r.Operand = r.Display_Value = result;
    r.Operation_Pending = 0;
    r.Pending_Operator = 0;
    r.Entry_Text.clear();
    Add_Tape_Line(tape, result, r.Decimals, "  ", 0);
}

// The pending operator stays, and so does the memory.
void numeric_clear_all(Numeric_Registers& r, Tape& tape) {
    r.Operation_Pending = 0;
    r.Operand = r.Accumulator = r.Display_Value = 0;
    r.Entry_Text.clear();
    r.Error_State = 0;
    Add_Tape_Line(tape, 0, r.Decimals, "CA", 1);
    numeric_sign(7, Colour_Set.Normal, " ");
}

void numeric_clear_entry(Numeric_Registers& r) {
    r.Operand = 0;
    r.Entry_Text.clear();
    r.Display_Value = 0;
}

// M and one more key, not flashed.
void numeric_memory(Numeric_Registers& r, Tape& tape) {
    switch (Numeric_Read_Key(true)) {
    case '+':
    case '-': {
        const bool add = Last_Key == '+';
        numeric_sign(6, Colour_Set.VidHigh, "M");
        Add_Tape_Line(tape, r.Display_Value, r.Decimals, add ? "M+" : "M-", 0);
        r.Memory += add ? r.Display_Value : -r.Display_Value;
        break;
    }
    case 'R':
    case 'r':
        r.Operand = r.Display_Value = r.Memory;
        Add_Tape_Line(tape, r.Memory, r.Decimals, "MR", 0);
        break;
    case 'C':
    case 'c':
        numeric_sign(6, Colour_Set.Normal, " ");
        r.Memory = 0;
        Add_Tape_Line(tape, r.Display_Value, r.Decimals, "MC", 1);
        break;
    default: break;
    }
}

// The view moves up to `lines` lines older (negative: newer), never past
// the oldest line or the writing line.
void numeric_scroll(int lines) {
    for (; lines > 0 && Tape_View->Previous; --lines) Tape_View = Tape_View->Previous;
    for (; lines < 0 && Tape_View->Next; ++lines) Tape_View = Tape_View->Next;
    Show_Tape(Tape_View);
}

}  // namespace

// X is not here: the loop hands it to date mode.
void Numeric_Key(std::int16_t key, Numeric_Registers& r, Tape& tape, const Screen_Copy& saved) {
    if (key >= '0' && key <= '9') {
        numeric_digit(r, static_cast<char>(key));
        return;
    }
    for (const Corner& corner : Corners) {
        if (key == corner.key) {
            Move_Calculator(corner.column, corner.row, saved, Tape_View);
            return;
        }
    }
    switch (key) {
    case '.': numeric_point(r); break;
    case Key_Backspace: numeric_backspace(r); break;
    case '+':
    case '-':
    case '*':
    case '/': numeric_operator(r, tape, static_cast<char>(key)); break;
    case Key_Enter:
    case '=': numeric_total(r, tape, " =", 1); break;
    case 'S':
    case 's': numeric_total(r, tape, " S", 0); break;
    case '%':
    case '\\': numeric_percent(r, tape); break;
    case 'C':
    case 'c': numeric_clear_all(r, tape); break;
    case 'E':
    case 'e': numeric_clear_entry(r); break;
    case 'M':
    case 'm': numeric_memory(r, tape); break;
    case 'F':
    case 'f': Read_Decimals(r.Decimals, r.Display_Value); break;
    case 'B':
    case 'b':
        Key_Click = Key_Click ? 0 : 1;
        Show_Click_Label();
        break;
    case 'U':
    case 'u':
    case Key_Up: numeric_scroll(1); break;
    case 'D':
    case 'd':
    case Key_Down: numeric_scroll(-1); break;
    case Key_PgUp: numeric_scroll(7); break;
    case Key_PgDn: numeric_scroll(-7); break;
    case 'P':
    case 'p': Print_Tape(tape); break;
    default: break;
    }
}
