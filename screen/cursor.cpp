// The cursor, through the BIOS video services.
#include "pc/pc.h"
#include "screen/output.h"

void Set_Cursor(int column, int row) { pc::set_cursor(column - 1, row - 1); }

int Cursor_Row() {
    int column, row;
    pc::get_cursor(column, row);
    return row + 1;
}

int Cursor_Column() {
    int column, row;
    pc::get_cursor(column, row);
    return column + 1;
}

std::uint16_t Hide_Cursor() {
    std::uint16_t shape = pc::cursor_shape();
    pc::set_cursor_shape(0x2000);
    return shape;
}

void Set_Cursor_Shape(std::uint16_t shape) { pc::set_cursor_shape(shape); }

void Set_Focus(int column, int row) { pc::set_focus(column - 1, row - 1); }

Focus_Kept::Focus_Kept() { pc::get_focus(column_, row_); }
// A focus that followed the cursor reads as the cursor's cell and is kept
// as that cell: the routine under the pop-up wrote nothing since.
Focus_Kept::~Focus_Kept() { pc::set_focus(column_, row_); }
