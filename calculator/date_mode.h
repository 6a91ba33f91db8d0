// Date mode: the calculator as a perpetual calendar with date arithmetic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calculator/tape.h"

// The month of the date as a 21 x 8 calendar at (column, row): the title,
// the weekday row in the header attribute, the days with the date's own day
// in the highlight attribute (none when that day is not in the month).
void Draw_Calendar(int column, int row, std::uint8_t header_attribute, std::string_view date,
                   std::uint8_t highlight_attribute);
// The calendar's corner in the picture: column +6, row +0.
constexpr int Calendar_Offset_Column = 6;

// The day of the date's month whose number stands at this cell of its
// calendar (offsets from the calendar's corner); 0 for none.
int Calendar_Day_At(int column, int row, std::string_view date);

// The date-mode rows of the picture and its calendar of Calendar_Date.
void Draw_Date_Picture();
// The calendar of Calendar_Date over the tape, its day blinking in Reverse.
void Show_Calendar();

// Moves the date by one walking key (Home, the arrows, PgUp, PgDn); false,
// with the date untouched, for any other key. The two-digit year runs in a
// ring, 99 to 00 and back.
bool Walk_Calendar(std::int16_t key, std::string& date);

// X in numeric mode: date mode until Esc, then the numeric picture with the
// newest lines of the tape, and Last_Key Enter so that numeric mode goes on.
void Date_Mode(const Tape& tape, std::uint16_t cursor_shape);
