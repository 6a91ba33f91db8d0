// F2: the calculator pops up over the screen and leaves it as it was.
#include "calculator/calculator.h"

#include "calculator/calculator_loop.h"
#include "calculator/calculator_mode.h"
#include "calculator/numeric_mouse.h"
#include "calculator/picture.h"
#include "calculator/tape.h"
#include "dates/dates.h"
#include "screen/output.h"

void Calculator() {
    Screen_Copy saved;
    Save_Screen(saved);
    const int column = Cursor_Column();
    const int row = Cursor_Row();
    const std::uint16_t shape = Hide_Cursor();
    const Focus_Kept focus;
    Calendar_Date = Today_Text();
    // It always closes from numeric mode: the numeric picture, empty tape.
    Draw_Calculator();
    Calculator_Loop(saved, shape);
    Restore_Screen(saved);
    Set_Cursor(column, row);
    Set_Cursor_Shape(shape);
}

void Reset_Calculator() {
    Numeric_Mode = 1;
    Calendar_Date.clear();
    Calculator_Column = 50;
    Calculator_Row = 1;
    Key_Click = 1;
    Tape_View = nullptr;
    Forget_Clicked_Keys();
}
