// The calculator's key loop and moving its picture.
#include "calculator/calculator.h"
#include "calculator/date_mode.h"
#include "calculator/numeric.h"
#include "calculator/picture.h"
#include "screen/keyboard.h"

void Move_Calculator(int column, int row, const Screen_Copy& saved, const Tape_Line* anchor) {
    Calculator_Column = static_cast<std::int16_t>(column);
    Calculator_Row = static_cast<std::int16_t>(row);
    Restore_Screen(saved);
    Draw_Calculator();
    Show_Tape(anchor);
}

// The cursor shape is for date mode, which shows the cursor during its
// prompts.
void Calculator_Loop(const Screen_Copy& saved, std::uint16_t cursor_shape) {
    Tape tape;
    if (!Start_Tape(tape)) {
        Error_Message("Out of memory.");
        return;
    }
    Tape_View = tape.Writing_Line;
    Numeric_Registers registers;
    Mouse_Wanted mouse;
    Forget_Clicked_Keys();
    do {
        Show_Display(registers.Display_Value, registers.Decimals, registers.Error_State);
        std::int16_t key = Numeric_Read_Key();
        // An overflowed display takes nothing but clear all, not even Esc.
        if (registers.Error_State && key != 'C' && key != 'c') key = Last_Key = 0;
        Flash_Key(key);
        if (key == 'X' || key == 'x')
            Date_Mode(tape, cursor_shape);
        else
            Numeric_Key(key, registers, tape, saved);
    } while (Last_Key != Key_Esc);
    Release_Tape(tape);
}
