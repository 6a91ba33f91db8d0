// The walking keys of date mode: by day, month and year, and home to today.
#include "calculator/date_mode.h"
#include "dates/date_fields.h"
#include "dates/dates.h"
#include "screen/keyboard.h"

namespace {

// The two-digit year runs in a ring: 2040 is followed by 1941.
int walk_year(int year, int step) { return ((year + step) % 100 + 100) % 100; }

// One month on or back; the year follows across December and January.
void walk_month(int& month, int& year, int step) {
    month += step;
    if (month < 1) {
        month = 12;
        year = walk_year(year, -1);
    } else if (month > 12) {
        month = 1;
        year = walk_year(year, 1);
    }
}

bool walk_exists(int month, int day, int year) {
    std::string text = Format_Date(month, day, year);
    return Check_Date(text) != 0;
}

}  // namespace

// The month and year keys keep the day even where the month has no such
// day (03/31 up gives 02/31); the day keys always land on a real date.
bool Walk_Calendar(std::int16_t key, std::string& date) {
    int month = Date_Number_At(date, 1);
    int day = Date_Number_At(date, 4);
    int year = Date_Number_At(date, 7);
    switch (key) {
    case Key_Home:
        date = Today_Text();
        return true;
    case Key_Up: walk_month(month, year, -1); break;
    case Key_Down: walk_month(month, year, 1); break;
    case Key_PgUp: year = walk_year(year, -1); break;
    case Key_PgDn: year = walk_year(year, 1); break;
    case Key_Right:
        if (!walk_exists(month, ++day, year)) {
            day = 1;
            walk_month(month, year, 1);
        }
        break;
    case Key_Left:
        if (--day < 1) {
            day = 31;
            walk_month(month, year, -1);
        }
        // Every month has a 28th.
        while (day > 28 && !walk_exists(month, day, year)) --day;
        break;
    default:
        return false;
    }
    date = Format_Date(month, day, year);
    return true;
}
