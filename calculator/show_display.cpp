/*
 * Writes a number into the picture's display window, as formatted by Number_Text, and leaves the
 * focus on its last digit.
 */
#include "calculator/show_display.h"

#include <string>

#include "calculator/picture.h"
#include "screen/colours.h"
#include "screen/output.h"

void Show_Display(Calculator_Number value, std::int16_t decimals, std::uint8_t& error_state) {
    std::string text;
    const int row = Calculator_Row + 9;
    if (!Number_Text(value, decimals, text)) {
        Put_Text(Calculator_Column + 7, row, Colour_Set.VidHigh, "E");
        // Only raised here: a later value that fits leaves it set.
        error_state = 1;
    }
    Put_Text(Calculator_Column + 8, row, Colour_Set.VidHigh, text);
    // The number stands right-aligned: its last digit is where it changes.
    Set_Focus(Calculator_Column + 7 + static_cast<int>(text.size()), row);
}
