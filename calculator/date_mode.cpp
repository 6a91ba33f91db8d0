// Date mode's key loop: walking the calendar, and the prompts of +, - and D
// on the display line.
#include <cstdlib>
#include <string>

#include "calculator/calculator_mode.h"
#include "calculator/date_mode.h"
#include "calculator/picture.h"
#include "dates/date_fields.h"
#include "dates/dates.h"
#include "fields/field_entry.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/text.h"

namespace {

// The prompt line is the display window's row: columns +7 to +26 of row +9.
constexpr int Prompt_Column = 7;
constexpr int Prompt_Row = 9;
constexpr int Prompt_Width = 20;

void date_blank_prompt(std::string& work) {
    work.assign(Prompt_Width, ' ');
    Put_Text(Calculator_Column + Prompt_Column, Calculator_Row + Prompt_Row, Colour_Set.Normal, work);
}

// Each prompt with its field fills the 20 columns of the prompt line.
void date_ask(std::string_view prompt, std::string_view spec, std::string& value) {
    Ask_Field(Calculator_Column + Prompt_Column, Calculator_Row + Prompt_Row, Colour_Set.Normal, prompt,
              spec, value);
}

// The date that +, - and D start from; erased, it is today. Esc here ends
// only this question: the next one follows.
void date_ask_start() {
    date_ask("      Date: ", "C,", Calendar_Date);
    if (!Has_Text(Calendar_Date)) Calendar_Date = Today_Text();
    Show_Calendar();
}

// Only Enter with an answer acts; Esc leaves date mode.
bool date_answered(std::string_view answer) { return Last_Key == Key_Enter && Has_Text(answer); }

// + and -: a count of 0 to 9999 days; - offers 1.
void date_move(std::string& work, bool later) {
    date_ask_start();
    if (!later) work.assign(1, '1');
    date_ask(later ? "        + Days: " : "        - Days: ", "4I,0 9999", work);
    if (!date_answered(work)) return;
    // The field let through only digits within 0 to 9999.
    const auto days = static_cast<std::int16_t>(std::strtol(work.c_str(), nullptr, 10));
    Calendar_Date = later ? Add_Days(Calendar_Date, days) : Subtract_Days(Calendar_Date, days);
}

// D: the days between the start date and a second date; the answer stays
// on the prompt line until the next key.
void date_difference(std::string& work) {
    date_ask_start();
    date_ask(" Diff Date: ", "C,", work);
    if (!date_answered(work)) return;
    Print_At(Calculator_Column + Prompt_Column, Calculator_Row + Prompt_Row, Colour_Set.Normal,
             "Days apart = %7d", static_cast<int>(Days_Between(Calendar_Date, work)));
}

// Where the Esc of the bottom row stands.
constexpr int Esc_Column = 2, Esc_Row = 21, Esc_Width = 19;   // "Esc    Numeric Mode"

// The next key, or what a mouse event stands for: the wheel moves a month
// as Up and Down do, the bottom row's Esc is Esc, and a click on a day
// moves the date there (then no key: the calendar is only drawn again).
std::int16_t date_read_key() {
    for (;;) {
        const std::int16_t key = Get_Key();
        if (key != Key_Mouse) return key;
        const Mouse_Event& event = Last_Mouse;
        if (event.Action == Mouse_Action::Wheel_Up) return Last_Key = Key_Up;
        if (event.Action == Mouse_Action::Wheel_Down) return Last_Key = Key_Down;
        if (event.Action != Mouse_Action::Press || event.Button != 0) continue;
        const int column = event.Column - Calculator_Column, row = event.Row - Calculator_Row;
        if (row == Esc_Row && column >= Esc_Column && column < Esc_Column + Esc_Width) return Last_Key = Key_Esc;
        const int day = Calendar_Day_At(column - Calendar_Offset_Column, row, Calendar_Date);
        if (day == 0) continue;
        Calendar_Date = Format_Date(Date_Number_At(Calendar_Date, 1), day, Date_Number_At(Calendar_Date, 7));
        return 0;
    }
}

}  // namespace

void Date_Mode(const Tape& tape, std::uint16_t cursor_shape) {
    std::string work;
    Numeric_Mode = 0;
    Draw_Calculator();
    date_blank_prompt(work);
    do {
        Hide_Cursor();
        Show_Calendar();
        const std::int16_t key = date_read_key();
        // Shown during the prompts, in the shape it had at the opening.
        Set_Cursor_Shape(cursor_shape);
        date_blank_prompt(work);
        if (Walk_Calendar(key, Calendar_Date)) continue;
        switch (key) {
        case '+': date_move(work, true); break;
        case '-': date_move(work, false); break;
        case 'D':
        case 'd': date_difference(work); break;
        default: break;
        }
    } while (Last_Key != Key_Esc);

    Hide_Cursor();
    Numeric_Mode = 1;
    Draw_Calculator();
    // The window shows the newest lines again, and the next Up moves from them.
    Tape_View = tape.Writing_Line;
    Show_Tape(Tape_View);
    // The Esc was date mode's: numeric mode goes on.
    Last_Key = Key_Enter;
}
