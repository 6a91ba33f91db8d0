#include "fields/date_field.h"

#include "dates/dates.h"
#include "fields/edit_field.h"
#include "screen/colours.h"
#include "screen/generation.h"
#include "screen/output.h"
#include "screen/text.h"

namespace {

// Squeezed and with six digits split into MM/DD/YY; true when the result
// is empty or a valid date (then normalised).
bool date_accept(std::string& value) {
    Squeeze_Blanks(value);
    if (value.size() == 6 && Is_Digits(value))
        value = value.substr(0, 2) + "/" + value.substr(2, 2) + "/" + value.substr(4, 2);
    return value.empty() || Check_Date(value) != 0;
}

}  // namespace

void Edit_Date(std::string& value) {
    const int column = Cursor_Column();
    const int row = Cursor_Row();
    // A refused date is offered again exactly as typed.
    std::string typed = Setup_Generation() ? value : Left_Justify(value, 8);
    for (;;) {
        Set_Cursor(column, row);
        value = typed;
        Edit_Field(8, "1234567890/-", value);
        typed = value;
        if (date_accept(value)) break;
        Error_Message("Bad Date, re-enter or erase (MM/DD/YY or MMDDYY)");
    }
    Put_Text(column, row, Colour_Set.VidHigh, value);
}
