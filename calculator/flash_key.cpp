// A pressed key of the pictured keypad answers with a short flash and click.
#include <array>

#include "calculator/picture.h"
#include "screen/colours.h"
#include "screen/output.h"
#include "screen/timing.h"

namespace {

struct Key_Cell {
    std::int16_t key;
    std::int8_t column, row;
};

// Where each flashed key's label stands in the picture.
constexpr std::array<Key_Cell, 19> Key_Cells = {{
    {'.', 12, 19}, {'0', 6, 19},  {'1', 4, 17},   {'2', 8, 17},  {'3', 12, 17},
    {'4', 4, 15},  {'5', 8, 15},  {'6', 12, 15},  {'7', 4, 13},  {'8', 8, 13},
    {'9', 12, 13}, {'*', 18, 13}, {'-', 18, 15},  {'+', 18, 18}, {'/', 22, 13},
    {'%', 22, 15}, {'\\', 22, 15}, {'\r', 22, 19}, {'=', 22, 19},
}};

}  // namespace

void Flash_Key(std::int16_t key) {
    for (const Key_Cell& cell : Key_Cells) {
        if (cell.key != key) continue;
        const int column = Calculator_Column + cell.column;
        const int row = Calculator_Row + cell.row;
        if (Key_Click) Sound_On(8000);
        Set_Area_Attribute(Colour_Set.Reverse, column, row, 1, 1);
        Delay_Ms(50);
        Set_Area_Attribute(Colour_Set.Normal, column, row, 1, 1);
        Sound_Off();
        return;
    }
}
