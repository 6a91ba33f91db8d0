// Date mode as a user meets it: X, the calendar walked by its keys, the
// prompts of +, - and D, and Esc back to the tape. Every date and weekday is
// checked against the C library's own calendar.
#include <cstdio>
#include <ctime>

#include "calculator/date_mode.h"
#include "calculator_fixture.h"
#include "calendar_oracle.h"
#include "pc/cp437.h"
#include "pc/pc.h"

namespace {

using pc::scripted::attr_at;
using pc::scripted::render;
using pc::scripted::text_at;

constexpr int Ctrl_Backspace = Key_Ctrl_Backspace;

struct Day {
    int year, month, day;
};

// The calendar's 8 rows of 21 cells: text and attributes.
struct Calendar_Rows {
    std::vector<std::string> text;
    std::vector<std::vector<std::uint8_t>> attributes;
};

// The month as it must read: the C library's month name and year for the
// title, its weekday for every day, a new row after each Saturday.
Calendar_Rows oracle_calendar(int year, int month, int highlight_day) {
    Calendar_Rows rows;
    rows.text.assign(8, std::string(21, ' '));
    rows.attributes.assign(8, std::vector<std::uint8_t>(21, Colour_Set.Blue));
    auto put = [&rows](int row, int column, const std::string& text, std::uint8_t attribute) {
        auto& line = rows.text[static_cast<std::size_t>(row)];
        line.replace(static_cast<std::size_t>(column), text.size(), text);
        for (std::size_t i = 0; i < text.size(); ++i)
            rows.attributes[static_cast<std::size_t>(row)][static_cast<std::size_t>(column) + i] = attribute;
    };
    const long first = oracle_days(year, month, 1);
    const long next_first = oracle_days(year, month + 1, 1);
    const std::tm first_tm = oracle_date(first);
    char title[40];
    std::strftime(title, sizeof title, "%B, %Y", &first_tm);
    put(0, 0, title, Colour_Set.Normal);
    put(1, 0, "SU MO TU WE TH FR SA", Colour_Set.Normal);
    int row = 2;
    for (long days = first; days < next_first; ++days) {
        const std::tm tm = oracle_date(days);
        char number[8];
        std::snprintf(number, sizeof number, "%2d", tm.tm_mday);
        put(row, 3 * tm.tm_wday, number,
            tm.tm_mday == highlight_day ? Blinking(Colour_Set.Reverse) : Colour_Set.Normal);
        if (tm.tm_wday == 6) ++row;
    }
    return rows;
}

Calendar_Rows screen_calendar(int column, int row) {
    Calendar_Rows rows;
    for (int r = 0; r < 8; ++r) {
        rows.text.push_back(text_at(column, row + r, 21));
        std::vector<std::uint8_t> attributes;
        for (int c = 0; c < 21; ++c) attributes.push_back(attr_at(column + c, row + r));
        rows.attributes.push_back(attributes);
    }
    return rows;
}

void expect_calendar(int column, int row, int year, int month, int highlight_day) {
    const Calendar_Rows want = oracle_calendar(year, month, highlight_day);
    const Calendar_Rows got = screen_calendar(column, row);
    for (std::size_t r = 0; r < 8; ++r) {
        EXPECT_EQ(got.text[r], want.text[r]) << "calendar row +" << r << "\n" << render();
        EXPECT_EQ(got.attributes[r], want.attributes[r]) << "attributes of calendar row +" << r;
    }
}

// MM/DD/YY of a month and year that the oracle reached, with a day that
// the month may not have.
std::string text_with_day(const std::tm& tm, int day) {
    char out[48];
    std::snprintf(out, sizeof out, "%02d/%02d/%02d", tm.tm_mon + 1, day, tm.tm_year % 100);
    return out;
}

// Where a walking key must lead from a real date, by the oracle: a day on
// or back, or the same day in the month or year before or after.
std::string oracle_walk(const Day& from, int key) {
    const long days = oracle_days(from.year, from.month, from.day);
    switch (key) {
    case Key_Right: return oracle_text(days + 1);
    case Key_Left: return oracle_text(days - 1);
    case Key_Up: return text_with_day(oracle_date(oracle_days(from.year, from.month - 1, 1)), from.day);
    case Key_Down: return text_with_day(oracle_date(oracle_days(from.year, from.month + 1, 1)), from.day);
    case Key_PgUp: return text_with_day(oracle_date(oracle_days(from.year - 1, from.month, 1)), from.day);
    case Key_PgDn: return text_with_day(oracle_date(oracle_days(from.year + 1, from.month, 1)), from.day);
    default: return "no such key";
    }
}

std::string key_name(int key) {
    switch (key) {
    case Key_Right: return "Right";
    case Key_Left: return "Left";
    case Key_Up: return "Up";
    case Key_Down: return "Down";
    case Key_PgUp: return "PgUp";
    case Key_PgDn: return "PgDn";
    case Key_Home: return "Home";
    default: return std::to_string(key);
    }
}

class DateModeTest : public CalculatorTest {
protected:
    // A fresh PC whose clock says it is this day.
    void Start_On(const Day& today) {
        SetUp();
        pc::scripted::set_local_time(today.year, today.month, today.day, 9, 30, 0);
    }
    // The calculator opened on this day (its today), with these keys.
    bool Run_On(const Day& today, const std::vector<int>& keys) {
        Start_On(today);
        return Run_Calculator(keys);
    }
    static std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // The prompt line: columns +7 to +26 of row +9.
    static std::string Prompt_Line() { return text_at(Calculator_Column + 7, Calculator_Row + 9, 20); }
    static bool Cursor_Hidden() { return (pc::cursor_shape() & 0x2000) != 0; }
};

// ---- Walking the calendar ------------------------------------------------------

// Each walking key in the real calculator, from dates the clock gives as
// today; the result is the oracle's, and where a case names a date too,
// that date.
TEST_F(DateModeTest, WalkingKeysAgainstTheCalendar) {
    struct Case {
        Day from;
        int key;
        const char* named;   // the date the case is known by, or null
    };
    const Case cases[] = {
        {{1995, 1, 1}, Key_Left, "12/31/94"},
        {{2000, 1, 1}, Key_Left, "12/31/99"},
        {{1999, 12, 31}, Key_Right, "01/01/00"},
        {{1996, 3, 1}, Key_Left, "02/29/96"},
        {{1995, 3, 1}, Key_Left, "02/28/95"},
        {{2000, 3, 1}, Key_Left, "02/29/00"},
        {{2000, 2, 28}, Key_Right, "02/29/00"},
        {{2040, 12, 31}, Key_Right, "01/01/41"},
        {{1941, 1, 1}, Key_Left, "12/31/40"},
        {{1995, 3, 31}, Key_Up, "02/31/95"},
        {{1995, 1, 31}, Key_Down, "02/31/95"},
        {{1941, 1, 15}, Key_Up, "12/15/40"},
        {{2040, 12, 15}, Key_Down, "01/15/41"},
        {{2040, 6, 15}, Key_PgDn, "06/15/41"},
        {{1941, 6, 15}, Key_PgUp, "06/15/40"},
        {{1999, 7, 4}, Key_PgDn, "07/04/00"},
        {{2000, 7, 4}, Key_PgUp, "07/04/99"},
        {{1996, 2, 29}, Key_PgUp, "02/29/95"},
        {{1994, 6, 30}, Key_Right, "07/01/94"},
        {{1994, 5, 1}, Key_Left, "04/30/94"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(oracle_text(oracle_days(c.from.year, c.from.month, c.from.day)) + " " + key_name(c.key));
        EXPECT_FALSE(Run_On(c.from, {'x', c.key}));
        EXPECT_EQ(Calendar_Date, oracle_walk(c.from, c.key));
        if (c.named) {
            EXPECT_EQ(Calendar_Date, c.named);
        }
    }
}

// Up from the 31st of March shows February with no day highlighted; Right
// then goes to the 1st of March, Left to the last of February.
TEST_F(DateModeTest, ADayTheMonthHasNot) {
    const Day march_31{1995, 3, 31};
    EXPECT_FALSE(Run_On(march_31, {'x', Key_Up}));
    EXPECT_EQ(Calendar_Date, "02/31/95");
    expect_calendar(Calculator_Column + 6, Calculator_Row, 1995, 2, 0);

    EXPECT_FALSE(Run_On(march_31, {'x', Key_Up, Key_Right}));
    EXPECT_EQ(Calendar_Date, "03/01/95");
    EXPECT_EQ(Calendar_Date, oracle_text(oracle_days(1995, 2, 28) + 1));
    expect_calendar(Calculator_Column + 6, Calculator_Row, 1995, 3, 1);

    EXPECT_FALSE(Run_On(march_31, {'x', Key_Up, Key_Left}));
    EXPECT_EQ(Calendar_Date, "02/28/95");
    EXPECT_EQ(Calendar_Date, oracle_text(oracle_days(1995, 3, 1) - 1));
}

// Home comes back to today from anywhere; keys that are not date mode's
// change nothing (F1 does not move the picture here).
TEST_F(DateModeTest, HomeAndOtherKeys) {
    const Day today{2026, 12, 16};
    EXPECT_FALSE(Run_On(today, {'x', Key_PgUp, Key_Up, Key_Left, Key_Home}));
    EXPECT_EQ(Calendar_Date, "12/16/26");
    EXPECT_FALSE(Run_On(today, Join({'x', Key_Right}, Join(Keys("q7*=cpP"), {Key_F1, Key_End, Key_Ins, '\r'}))));
    EXPECT_EQ(Calendar_Date, "12/17/26");
    EXPECT_EQ(Calculator_Column, 50);
    EXPECT_TRUE(pc::scripted::printed().empty()) << "P does not print in date mode";
    EXPECT_EQ(Prompt_Line(), std::string(20, ' '));
    expect_calendar(Calculator_Column + 6, Calculator_Row, 2026, 12, 17);
}

// Every Right and every Left through two leap years, one key at a time in
// the real calculator: the date and the calendar shown at each step.
TEST_F(DateModeTest, EveryStepThroughALeapYear) {
    for (int year : {1996, 2000}) {
        for (int key : {Key_Right, Key_Left}) {
            SCOPED_TRACE(std::to_string(year) + " " + key_name(key));
            const Day start = key == Key_Right ? Day{year - 1, 12, 31} : Day{year + 1, 1, 1};
            std::vector<int> keys{'x'};
            keys.insert(keys.end(), 367, key);
            std::vector<std::string> seen;
            int wrong_calendars = 0;
            Start_On(start);
            pc::scripted::on_present([&] {
                if (Numeric_Mode != 0 || !Cursor_Hidden()) return;   // only where date mode waits
                if (!seen.empty() && seen.back() == Calendar_Date) return;
                seen.push_back(Calendar_Date);
                const long days = oracle_days(start.year, start.month, start.day) +
                                  (key == Key_Right ? 1 : -1) * static_cast<long>(seen.size() - 1);
                const std::tm tm = oracle_date(days);
                const Calendar_Rows want = oracle_calendar(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
                const Calendar_Rows got = screen_calendar(Calculator_Column + 6, Calculator_Row);
                if (got.text != want.text || got.attributes != want.attributes) ++wrong_calendars;
            });
            EXPECT_FALSE(Run_Calculator(keys));
            pc::scripted::on_present(nullptr);
            ASSERT_EQ(seen.size(), 368u);
            const long first = oracle_days(start.year, start.month, start.day);
            for (std::size_t i = 0; i < seen.size(); ++i) {
                const long days = first + (key == Key_Right ? 1 : -1) * static_cast<long>(i);
                ASSERT_EQ(seen[i], oracle_text(days)) << "step " << i;
            }
            EXPECT_EQ(wrong_calendars, 0);
        }
    }
}

// The walking keys on every date of the window: Right and Left are the
// oracle's next and previous day (the window's ends meet), and the month
// and year keys land on the oracle's month with the day kept.
TEST(DateWalk, EveryDateOfTheWindow) {
    pc::scripted::start();
    const int keys[] = {Key_Right, Key_Left, Key_Up, Key_Down, Key_PgUp, Key_PgDn};
    for (long days = oracle_days(1941, 1, 1); days <= oracle_days(2040, 12, 31); ++days) {
        const std::tm tm = oracle_date(days);
        const Day from{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
        for (int key : keys) {
            std::string date = oracle_text(tm);
            ASSERT_TRUE(Walk_Calendar(static_cast<std::int16_t>(key), date));
            ASSERT_EQ(date, oracle_walk(from, key)) << oracle_text(tm) << " " << key_name(key);
        }
    }
    std::string date = "07/04/76";
    for (int key : {int{'+'}, int{'D'}, int{'x'}, int{Key_Esc}, int{Key_End}})
        EXPECT_FALSE(Walk_Calendar(static_cast<std::int16_t>(key), date));
    EXPECT_EQ(date, "07/04/76");
}

// ---- The calendar and the picture -----------------------------------------------

// Every month of a leap year and a plain one, January 1994 (the 1st alone
// on a Saturday), and the titles of 2005 and 1941, against the oracle.
TEST_F(DateModeTest, DrawCalendarAgainstTheOraclesWeekdays) {
    for (int year : {1996, 1995}) {
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(std::to_string(month) + "/" + std::to_string(year));
            SetUp();
            const std::string date = text_with_day(oracle_date(oracle_days(year, month, 1)), 15);
            Draw_Calendar(10, 4, Colour_Set.Normal, date, Blinking(Colour_Set.Reverse));
            expect_calendar(10, 4, year, month, 15);
        }
    }
    SetUp();
    Draw_Calendar(7, 1, Colour_Set.Normal, "01/01/94", Blinking(Colour_Set.Reverse));
    expect_calendar(7, 1, 1994, 1, 1);
    EXPECT_EQ(text_at(7, 3, 21), std::string(18, ' ') + " 1 ") << "the 1st stands alone at column +18";
    EXPECT_EQ(text_at(7, 4, 21), " 2  3  4  5  6  7  8 ");

    for (const char* date : {"03/09/05", "01/01/41", "12/31/40", "06/30/99", "02/29/00"}) {
        SCOPED_TRACE(date);
        SetUp();
        Draw_Calendar(1, 1, Colour_Set.Normal, date, Blinking(Colour_Set.Reverse));
        std::string text = date;
        const int yy = std::stoi(text.substr(6, 2));
        expect_calendar(1, 1, yy > 40 ? 1900 + yy : 2000 + yy, std::stoi(text.substr(0, 2)), std::stoi(text.substr(3, 2)));
    }
    EXPECT_EQ(text_at(1, 1, 15), "February, 2000 ");
    SetUp();
    Draw_Calendar(1, 1, Colour_Set.Normal, "03/09/05", Colour_Set.Reverse);
    EXPECT_EQ(text_at(1, 1, 12), "March, 2005 ");
    Draw_Calendar(1, 1, Colour_Set.Normal, "01/01/41", Colour_Set.Reverse);
    EXPECT_EQ(text_at(1, 1, 14), "January, 1941 ");
}

// The date-mode picture, read back as Unicode: the help box over the
// keypad, the calendar over the tape with the tape's frame beside it, the
// numeric labels covered.
TEST_F(DateModeTest, DatePicture) {
    const char* const Rows[22] = {
        "     ┌December, 2026       ┐  ",
        "     │SU MO TU WE TH FR SA │  ",
        "     │       1  2  3  4  5 │  ",
        "     │ 6  7  8  9 10 11 12 │  ",
        "     │13 14 15 16 17 18 19 │  ",
        "╔════│20 21 22 23 24 25 26 │═╗",
        "║    │27 28 29 30 31       │ ║",
        "║    │                     │ ║",
        "║    ╔═════════════════════╗ ║",
        "║    ║                     ║ ║",
        "║    ╚═════════════════════╝ ║",
        "║ ←, →   Change Date         ║",
        "║ ↑      Previous Month      ║",
        "║ ↓      Next Month          ║",
        "║ PgUp   Previous Year       ║",
        "║ PgDn   Next Year           ║",
        "║ Home   Current Date        ║",
        "║ +      Add Days to Date    ║",
        "║ -      SubtDays from Date  ║",
        "║ D      Difference of Dates ║",
        "║                            ║",
        "╚═Esc    Numeric Mode════════╝",
    };
    // At the corner F3 gives, after a key that drew the numeric labels.
    EXPECT_FALSE(Run_Calculator({Key_F3, 'x'}));
    ASSERT_EQ(Calculator_Column, 1);
    ASSERT_EQ(Calculator_Row, 3);
    for (int row = 0; row < 22; ++row) {
        std::string got = pc::cp437_to_utf8(text_at(1, 3 + row, 30));
        // Rows +0 to +4 are the tape alone: beside it is the screen under it.
        if (row < 5) {
            got = pc::cp437_to_utf8(text_at(6, 3 + row, 23));
            EXPECT_EQ("     " + got + "  ", Rows[row]) << "row +" << row;
        } else {
            EXPECT_EQ(got, Rows[row]) << "row +" << row;
        }
    }
    EXPECT_EQ(attr_at(1 + 2, 3 + 6), Colour_Set.VidHigh) << "the blank over the B";
    for (int row = 11; row <= 21; ++row)
        for (int column = 0; column < 30; ++column)
            ASSERT_EQ(attr_at(1 + column, 3 + row), Colour_Set.Normal) << "+" << column << ",+" << row;
    expect_calendar(7, 3, 2026, 12, 16);
    // The prompt line is blank, in Normal.
    EXPECT_EQ(Prompt_Line(), std::string(20, ' '));
    for (int column = 7; column <= 26; ++column) EXPECT_EQ(attr_at(1 + column, 3 + 9), Colour_Set.Normal);
}

// ---- The prompts ---------------------------------------------------------------

// Each prompt fills exactly columns +7 to +26 of row +9: the prompt in
// Normal, the field being edited in Reverse, the cursor on it and shown in
// the shape it had at the opening. While date mode waits for a key the
// cursor is hidden.
TEST_F(DateModeTest, PromptsTextsColumnsAndCursor) {
    struct Case {
        std::string keys;    // after X
        std::string line;    // the prompt line's 20 characters
        int field;           // the field's first column offset
    };
    const Case cases[] = {
        {"+", "      Date: 12/25/94", 19},
        {"+\r", "        + Days:     ", 23},
        {"-", "      Date: 12/25/94", 19},
        {"-\r", "        - Days: 1   ", 23},
        {"d", "      Date: 12/25/94", 19},
        {"D\r", " Diff Date:         ", 19},
        // Esc at the first prompt ends only that prompt.
        {"+\x1b", "        + Days:     ", 23},
        {"D\x1b", " Diff Date:         ", 19},
    };
    const std::uint16_t shape = 0x0607;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        pc::scripted::set_local_time(1994, 12, 25, 9, 0, 0);
        Set_Cursor_Shape(shape);
        EXPECT_FALSE(Run_Calculator(Join({'x'}, Keys(c.keys))));
        EXPECT_EQ(Prompt_Line(), c.line);
        const int row = Calculator_Row + 9;
        for (int column = 7; column <= 26; ++column)
            EXPECT_EQ(attr_at(Calculator_Column + column, row), column < c.field ? Colour_Set.Normal : Colour_Set.Reverse)
                << "+" << column;
        // Beside the prompt line the display window's frame is untouched.
        EXPECT_EQ(text_at(Calculator_Column + 5, row, 2), "\xBA ");
        EXPECT_EQ(attr_at(Calculator_Column + 6, row), Colour_Set.Normal);
        EXPECT_EQ(text_at(Calculator_Column + 27, row, 1), "\xBA");
        EXPECT_EQ(pc::cursor_shape(), shape);
        EXPECT_EQ(Cursor_Row(), row);
        EXPECT_EQ(Cursor_Column(), Calculator_Column + c.field);
        EXPECT_EQ(Numeric_Mode, 0);
    }
    SetUp();
    Set_Cursor_Shape(shape);
    EXPECT_FALSE(Run_Calculator({'x', Key_Right}));
    EXPECT_TRUE(Cursor_Hidden()) << "hidden while date mode waits for a key";
    SetUp();
    Set_Cursor_Shape(shape);
    EXPECT_FALSE(Run_Calculator(Join({'x'}, Keys("+\r5\r"))));
    EXPECT_TRUE(Cursor_Hidden()) << "hidden again after a prompt";
    SetUp();
    Set_Cursor_Shape(shape);
    EXPECT_FALSE(Run_Calculator(Join({'x'}, Keys("+\r5\x1b"))));
    EXPECT_TRUE(Cursor_Hidden()) << "hidden in numeric mode after date mode";
}

// + and - move the calendar, D measures; the results against the oracle,
// outside the window too (written with the last two year digits).
TEST_F(DateModeTest, AddSubtractAndDifference) {
    struct Case {
        Day today;
        std::vector<int> keys;   // after X
        long days;               // where the calendar must be, days from today
        const char* named;       // the date the case is known by, or null
    };
    const Case cases[] = {
        {{1994, 12, 25}, Keys("+\r10\r"), 10, "01/04/95"},
        {{2000, 3, 1}, Keys("-\r\r"), -1, "02/29/00"},
        {{2000, 3, 1}, Keys("-\r366\r"), -366, "03/01/99"},
        {{2040, 12, 31}, Keys("+\r9999\r"), 9999, "05/17/68"},
        {{1941, 1, 1}, Keys("-\r9999\r"), -9999, "08/17/13"},
        {{1996, 2, 29}, Keys("+\r0\r"), 0, "02/29/96"},
        // The start date typed: six digits in a row, then the count.
        {{2026, 12, 16}, Join({'+', Ctrl_Backspace}, Keys("010195\r31\r")), oracle_days(1995, 2, 1) - oracle_days(2026, 12, 16), "02/01/95"},
        // Esc at the first prompt: the second still follows and acts.
        {{1994, 12, 25}, Keys("+\x1b" "7\r"), 7, "01/01/95"},
        // An empty answer to the second prompt does nothing.
        {{1994, 12, 25}, Keys("+\r\r"), 0, "12/25/94"},
        {{1994, 12, 25}, Join(Keys("-\r"), {Ctrl_Backspace, '\r'}), 0, "12/25/94"},
        // An erased start date is today.
        {{1994, 12, 25}, Join({Key_PgUp, Key_Up, '+', Ctrl_Backspace}, Keys("\r\r")), 0, "12/25/94"},
        {{1994, 12, 25}, Join({Key_PgUp, 'D', Ctrl_Backspace}, Keys("\r\r")), 0, "12/25/94"},
        // The start date of D is kept, whatever the second answer.
        {{1994, 12, 25}, Join({'D', Ctrl_Backspace}, Keys("070476\r010100\r")), oracle_days(1976, 7, 4) - oracle_days(1994, 12, 25), "07/04/76"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (int key : c.keys) shown += key_name(key) + " ";
        SCOPED_TRACE(shown);
        EXPECT_FALSE(Run_On(c.today, Join({'x'}, c.keys)));
        EXPECT_EQ(Calendar_Date, oracle_text(oracle_days(c.today.year, c.today.month, c.today.day) + c.days));
        if (c.named) {
            EXPECT_EQ(Calendar_Date, c.named);
        }
        const std::tm tm = oracle_date(oracle_days(c.today.year, c.today.month, c.today.day) + c.days);
        EXPECT_EQ(Numeric_Mode, 0);
        const int year = tm.tm_year % 100 > 40 ? 1900 + tm.tm_year % 100 : 2000 + tm.tm_year % 100;
        expect_calendar(Calculator_Column + 6, Calculator_Row, year, tm.tm_mon + 1, tm.tm_mday);
    }
}

TEST_F(DateModeTest, DaysApart) {
    struct Case {
        Day today;
        std::vector<int> keys;   // after X
        Day other;
    };
    const Case cases[] = {
        {{1941, 1, 1}, Keys("D\r123140\r"), {2040, 12, 31}},
        {{2040, 12, 31}, Keys("d\r1/1/41\r"), {1941, 1, 1}},
        {{1994, 12, 25}, Keys("D\r12-25-94\r"), {1994, 12, 25}},
        {{2000, 3, 1}, Keys("D\r02/28/00\r"), {2000, 2, 28}},
        {{1999, 12, 31}, Keys("D\x1b" "010100\r"), {2000, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.today.year) + " to " + std::to_string(c.other.year));
        EXPECT_FALSE(Run_On(c.today, Join({'x'}, c.keys)));
        const long apart = std::labs(oracle_days(c.other.year, c.other.month, c.other.day) -
                                     oracle_days(c.today.year, c.today.month, c.today.day));
        char want[48];
        std::snprintf(want, sizeof want, "Days apart = %7ld", apart);
        EXPECT_EQ(Prompt_Line(), want);
        for (int column = 7; column <= 26; ++column)
            EXPECT_EQ(attr_at(Calculator_Column + column, Calculator_Row + 9), Colour_Set.Normal);
        EXPECT_EQ(Calendar_Date, oracle_text(oracle_days(c.today.year, c.today.month, c.today.day)));
    }
    EXPECT_FALSE(Run_On({1941, 1, 1}, Join({'x'}, Keys("D\r123140\r"))));
    EXPECT_EQ(Prompt_Line(), "Days apart =   36524");
    // It stays until the next key.
    EXPECT_FALSE(Run_On({1941, 1, 1}, Join({'x'}, Join(Keys("D\r123140\r"), {Key_Right}))));
    EXPECT_EQ(Prompt_Line(), std::string(20, ' '));
    // An empty second date measures nothing.
    EXPECT_FALSE(Run_On({1941, 1, 1}, Join({'x'}, Keys("D\r\r"))));
    EXPECT_EQ(Prompt_Line().find("Days apart"), std::string::npos);
}

// A wrong date is refused with the date field's message and offered again;
// Esc on it does not leave.
TEST_F(DateModeTest, ABadDateIsOfferedAgain) {
    EXPECT_FALSE(Run_On({1994, 12, 25}, Join({'x', 'D', '\r'}, Keys("02/30/95\x1b"))));
    EXPECT_EQ(Numeric_Mode, 0);
    EXPECT_NE(pc::scripted::row_text(25).find("Bad Date, re-enter or erase (MM/DD/YY or MMDDYY)"), std::string::npos)
        << render();
    EXPECT_EQ(Prompt_Line(), " Diff Date: 02/30/95");

    // So is a day the month lacks that the month keys left in the calendar:
    // erased, it becomes today.
    EXPECT_FALSE(Run_On({1995, 3, 31}, {'x', Key_Up, '+', '\r'}));
    EXPECT_NE(pc::scripted::row_text(25).find("Bad Date"), std::string::npos) << render();
    EXPECT_EQ(Prompt_Line(), "      Date: 02/31/95");
    EXPECT_FALSE(Run_On({1995, 3, 31}, {'x', Key_Up, '+', '\r', Ctrl_Backspace, '\r', '\r'}));
    EXPECT_EQ(Calendar_Date, "03/31/95");
}

// ---- Leaving date mode ------------------------------------------------------------

// Esc at the loop, or as the key that ends a second prompt, gives back the
// numeric picture with the calculator still open.
TEST_F(DateModeTest, EscLeavesForNumericMode) {
    const std::vector<std::string> ways = {"\x1b", "+\r\x1b", "+\r12\x1b", "-\r\x1b", "D\r\x1b", "D\r010195\x1b",
                                           "+\x1b\x1b"};
    for (const std::string& keys : ways) {
        SCOPED_TRACE(keys);
        EXPECT_FALSE(Run_On({1994, 12, 25}, Join(Join({'x', Key_Right}, Keys(keys)), Keys("4"))))
            << "Esc closed the calculator";
        EXPECT_EQ(Numeric_Mode, 1);
        EXPECT_EQ(Calendar_Date, "12/26/94") << "Esc at the second prompt does not act";
        EXPECT_EQ(pc::cp437_to_utf8(text_at(Calculator_Column, Calculator_Row + 21, 30)), "╚═Esc - Exit═════════════════╝");
        EXPECT_EQ(pc::cp437_to_utf8(text_at(Calculator_Column, Calculator_Row + 11, 30)), "║ Print  Ca cE   F9876543210 ║");
        EXPECT_EQ(Display(), Number(4));
        EXPECT_EQ(Tape_Window(), Window_Of({}));
    }
    // A second Esc closes it; the next opening is today again, in numeric mode.
    EXPECT_TRUE(Run_On({1994, 12, 25}, {'x', Key_Right, Key_Esc, Key_Esc}));
    EXPECT_EQ(Numeric_Mode, 1);
    EXPECT_TRUE(Run_Calculator({Key_Esc}));
    EXPECT_EQ(Calendar_Date, "12/25/94");
}

// A trip through date mode leaves the tape, the registers, the memory, the
// decimals and a pending operation as they were.
TEST_F(DateModeTest, TapeAndRegistersUnchangedByATrip) {
    const std::vector<int> before = Keys("F32+3=12M+7+");
    const std::vector<int> after = Keys("5=MR+1=");
    const std::vector<int> trip = Join({'X', Key_Right, Key_PgUp, Key_Home}, Keys("+\r10\r-\r\rD\r010195\r-\r\x1b"));
    EXPECT_FALSE(Run_Calculator(Join(before, after)));
    const std::vector<std::string> tape = Tape_Window();
    const std::string display = Display();
    EXPECT_FALSE(Run_Calculator(Join(Join(before, trip), after)));
    EXPECT_EQ(Tape_Window(), tape);
    EXPECT_EQ(Display(), display);
    EXPECT_EQ(Display(), Number(13, 3)) << "memory 12, recalled, plus 1";

    // Straight after the trip: the numeric picture, the same display, the
    // memory sign blank as after any redraw of the picture.
    EXPECT_FALSE(Run_Calculator(before));
    const std::string display_before = Display();
    const std::vector<std::string> tape_before = Tape_Window();
    EXPECT_FALSE(Run_Calculator(Join(before, trip)));
    EXPECT_EQ(Display(), display_before);
    EXPECT_EQ(Tape_Window(), tape_before);
    EXPECT_EQ(Signs(), "  ");
}

// Leaving date mode shows the newest lines of the tape, and the next Up
// moves one line from them, wherever the view stood before.
TEST_F(DateModeTest, TapeViewIsTheNewestAfterATrip) {
    const std::vector<int> entries = Keys("1+2+3+4+5+6+7+8+9+");
    std::vector<std::string> lines;
    for (int n = 1; n <= 9; ++n) lines.push_back(Line(n, "+"));
    EXPECT_FALSE(Run_Calculator(Join(Join(entries, {Key_PgUp, Key_Up}), {'x', Key_Esc})));
    EXPECT_EQ(Tape_Window(), Window_Of(lines));
    EXPECT_FALSE(Run_Calculator(Join(Join(entries, {Key_PgUp, Key_Up}), {'x', Key_Esc, Key_Up})));
    EXPECT_EQ(Tape_Window(), Window_Of({lines.begin(), lines.end() - 1}));
}

}  // namespace
