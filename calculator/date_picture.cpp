// Date mode's picture: a key help box over the keypad, the calendar over
// the tape.
#include <array>
#include <string_view>

#include "calculator/calculator_mode.h"
#include "calculator/date_mode.h"
#include "calculator/picture.h"
#include "screen/colours.h"
#include "screen/output.h"

namespace {

// Rows +11 to +21 at column +0; the arrows are code page 437's 27, 26, 24, 25.
constexpr std::array<std::string_view, 11> Date_Rows = {
    "\xBA \x1B, \x1A   Change Date         \xBA",                        // ║ ←, →   Change Date         ║
    "\xBA \x18      Previous Month      \xBA",                           // ║ ↑      Previous Month      ║
    "\xBA \x19      Next Month          \xBA",                           // ║ ↓      Next Month          ║
    "\xBA PgUp   Previous Year       \xBA",                              // ║ PgUp   Previous Year       ║
    "\xBA PgDn   Next Year           \xBA",                              // ║ PgDn   Next Year           ║
    "\xBA Home   Current Date        \xBA",                              // ║ Home   Current Date        ║
    "\xBA +      Add Days to Date    \xBA",                              // ║ +      Add Days to Date    ║
    "\xBA -      SubtDays from Date  \xBA",                              // ║ -      SubtDays from Date  ║
    "\xBA D      Difference of Dates \xBA",                              // ║ D      Difference of Dates ║
    "\xBA                            \xBA",                              // ║                            ║
    "\xC8\xCD" "Esc    Numeric Mode\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",  // ╚═Esc    Numeric Mode════════╝
};

constexpr bool date_rows_fill_the_case() {
    for (std::string_view row : Date_Rows)
        if (row.size() != 30) return false;
    return true;
}
static_assert(date_rows_fill_the_case(), "each row is as wide as the picture");

}  // namespace

void Draw_Date_Picture() {
    const int column = Calculator_Column, row = Calculator_Row;
    // The numeric labels beside the tape: the B and the letters below it.
    Put_Text(column + 2, row + 6, Colour_Set.VidHigh, " ");
    Put_Vertical(column + 3, row + 6, Colour_Set.Normal, "     ");
    for (std::size_t i = 0; i < Date_Rows.size(); ++i)
        Put_Text(column, row + 11 + static_cast<int>(i), Colour_Set.Normal, Date_Rows[i]);
    Show_Calendar();
}

void Show_Calendar() {
    Draw_Calendar(Calculator_Column + Calendar_Offset_Column, Calculator_Row, Colour_Set.Normal, Calendar_Date,
                  Blinking(Colour_Set.Reverse));
}
