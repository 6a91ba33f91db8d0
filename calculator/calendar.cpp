// The month calendar that date mode shows over the tape window.
#include <cmath>
#include <cstdio>

#include "calculator/date_mode.h"
#include "dates/date_fields.h"
#include "dates/dates.h"
#include "screen/colours.h"
#include "screen/output.h"

namespace {

constexpr int Calendar_Width = 21;
// Title, weekday row and six weeks: a 31-day month starting on Saturday needs 6 + 31 = 37 cells,
// more than five weeks hold.
constexpr int Calendar_Height = 8;

// 0 for Sunday to 6 for Saturday.
int calendar_weekday_of_first(int month, int year) {
    const long double x = Date_To_Days(Format_Date(month, 1, year)) + 2;
    // floor keeps the result within 0 to 6 for negative counts too: -1 gives 6.
    return static_cast<int>(x - 7 * std::floor(x / 7));
}

}  // namespace

void Draw_Calendar(int column, int row, std::uint8_t header_attribute, std::string_view date,
                   std::uint8_t highlight_attribute) {
    const int month = Date_Number_At(date, 1);
    const int day = Date_Number_At(date, 4);
    const int year = Date_Number_At(date, 7);
    const int days = Month_Length(month, year);
    const int first = calendar_weekday_of_first(month, year);

    Clear_Area(Colour_Set.Blue, column, row, Calendar_Width, Calendar_Height);
    // Two-digit years split at 40: 41 is shown as 1941, 40 as 2040.
    Print_At(column, row, Colour_Set.Normal, year > 40 ? "%s, 19%02d" : "%s, 20%02d",
             Month_Name(date, 5).c_str(), year);
    Put_Text(column, row + 1, header_attribute, "SU MO TU WE TH FR SA");
    int week_row = row + 2;
    for (int d = 1; d <= days; ++d) {
        const int day_column = column + 3 * ((d + first - 1) % 7);
        Print_At(day_column, week_row, d == day ? highlight_attribute : Colour_Set.Normal, "%2d", d);
        // A one-digit day is printed right-aligned, so its focus lies one column further on.
        if (d == day) Set_Focus(day_column + (d < 10 ? 1 : 0), week_row);
        if ((d + first) % 7 == 0) ++week_row;
    }
}

int Calendar_Day_At(int column, int row, std::string_view date) {
    const int month = Date_Number_At(date, 1);
    const int year = Date_Number_At(date, 7);
    const int week = row - 2, place = column / 3;
    // The sign is tested on column itself, since -1 / 3 is 0 and would pass for Sunday. Every
    // third column is the gap between days.
    if (column < 0 || column >= Calendar_Width || column % 3 == 2 || week < 0 || week >= Calendar_Height - 2)
        return 0;
    // Reverses the placing in Draw_Calendar: with the 1st on a Wednesday (3), week 1, place 0
    // gives 7 + 0 - 3 + 1 = 5.
    const int day = week * 7 + place - calendar_weekday_of_first(month, year) + 1;
    return day >= 1 && day <= Month_Length(month, year) ? day : 0;
}
