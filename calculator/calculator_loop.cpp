#include "calculator/calculator_loop.h"

#include "calculator/date_mode.h"
#include "calculator/numeric.h"
#include "calculator/numeric_mouse.h"
#include "calculator/picture.h"
#include "calculator/show_display.h"
#include "screen/keyboard.h"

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
