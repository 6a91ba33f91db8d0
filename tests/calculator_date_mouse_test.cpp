// Date mode under the mouse: a click on a day of the shown month moves the
// date there, the wheel moves a month, the bottom row's Esc leaves, and the
// date prompts take no clicks.
#include <string>
#include <vector>

#include "calculator_fixture.h"
#include "calendar_oracle.h"
#include "mouse_fixture.h"

namespace {

class CalculatorDateMouseTest : public CalculatorTest {
protected:
    // January 1994: 31 days, and the first is a Saturday.
    void SetUp() override { Start_Scripted_Calculator({.year = 1994, .month = 1, .day = 15}); }
    // The calculator in date mode on what was pushed after it.
    static bool Date_Mode_With(const std::function<void()>& push) {
        push_key('X');
        push();
        return Run_Calculator({});
    }
    // Where the weekday row stands, as drawn.
    Screen_Cell Weekday_Row() {
        Date_Mode_With([] {});
        const Screen_Cell at = Find_On_Screen("SU MO TU WE TH FR SA");
        SetUp();
        return at;
    }
};

TEST_F(CalculatorDateMouseTest, EveryCellOfEveryDayMovesTheDateThere) {
    const Screen_Cell weekdays = Weekday_Row();
    const long first = oracle_days(1994, 1, 1);
    const int first_weekday = oracle_date(first).tm_wday;
    ASSERT_EQ(first_weekday, 6);
    for (int day = 1; day <= 31; ++day) {
        const std::tm date = oracle_date(first + day - 1);
        const int row = weekdays.Row + 1 + (day - 1 + first_weekday) / 7;
        for (int cell = 0; cell < 2; ++cell) {
            SCOPED_TRACE("day " + std::to_string(day) + " cell " + std::to_string(cell));
            SetUp();
            EXPECT_FALSE(Date_Mode_With([&] { push_click(weekdays.Column + 3 * date.tm_wday + cell, row); }));
            EXPECT_EQ(Calendar_Date, oracle_text(date)) << render();
        }
    }
}

TEST_F(CalculatorDateMouseTest, ClicksOffTheDaysDoNothing) {
    const Screen_Cell weekdays = Weekday_Row();
    const std::vector<Screen_Cell> cells = {
        {weekdays.Column + 2, weekdays.Row + 2},       // between the columns of days
        {weekdays.Column, weekdays.Row + 1},           // Sunday before the first
        {weekdays.Column + 3, weekdays.Row},           // the weekday row
        {weekdays.Column, weekdays.Row - 1},           // the title
        {weekdays.Column + 6, weekdays.Row + 7},       // after the 31st
        {weekdays.Column + 20, weekdays.Row + 4},      // right of the last column
        {weekdays.Column - 1, weekdays.Row + 4},       // left of the first
    };
    for (const Screen_Cell& cell : cells) {
        SCOPED_TRACE(std::to_string(cell.Column) + "," + std::to_string(cell.Row));
        SetUp();
        EXPECT_FALSE(Date_Mode_With([&] { push_click(cell.Column, cell.Row); }));
        EXPECT_EQ(Calendar_Date, "01/15/94");
    }
    // Other buttons neither.
    const std::tm tenth = oracle_date(oracle_days(1994, 1, 10));
    SetUp();
    Date_Mode_With([&] {
        push_mouse(MouseAction::Press, weekdays.Column + 3 * tenth.tm_wday + 1, weekdays.Row + 2, 2);
    });
    EXPECT_EQ(Calendar_Date, "01/15/94");
}

TEST_F(CalculatorDateMouseTest, TheWheelMovesAMonthAndTheBottomEscLeaves) {
    struct Case {
        const char* what;
        std::vector<MouseAction> wheel;
        const char* date;
    };
    const Case cases[] = {
        {"up: the month before", {MouseAction::WheelUp}, "12/15/93"},
        {"down: the month after", {MouseAction::WheelDown}, "02/15/94"},
        {"down three times", {MouseAction::WheelDown, MouseAction::WheelDown, MouseAction::WheelDown}, "04/15/94"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Date_Mode_With([&] {
            for (MouseAction action : c.wheel) push_mouse(action, 60, 5);
        });
        EXPECT_EQ(Calendar_Date, c.date);
    }

    SetUp();
    Date_Mode_With([] {});
    const Screen_Cell esc = Find_On_Screen("Esc    Numeric Mode");
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(i);
        SetUp();
        EXPECT_FALSE(Date_Mode_With([&] { push_click(esc.Column + i, esc.Row); }));
        EXPECT_EQ(Numeric_Mode, 1) << render();
        EXPECT_NE(Find_On_Screen("Esc - Exit").Row, 0) << "the numeric picture is back";
    }
}

TEST_F(CalculatorDateMouseTest, TheDatePromptsTakeNoClicks) {
    const Screen_Cell weekdays = Weekday_Row();
    const Screen_Cell twentieth = {weekdays.Column + 3 * oracle_date(oracle_days(1994, 1, 20)).tm_wday,
                                   weekdays.Row + 1 + (20 - 1 + 6) / 7};
    Date_Mode_With([&] {
        push_key('+');
        push_click(twentieth.Column, twentieth.Row);
        push_mouse(MouseAction::WheelDown, 60, 5);
        push_key(Key_Enter);
        push_click(twentieth.Column, twentieth.Row);
        push_key('1');
        push_key('0');
        push_click(twentieth.Column, twentieth.Row);
        push_key(Key_Enter);
    });
    EXPECT_EQ(Calendar_Date, "01/25/94") << render();
    EXPECT_EQ(pc::scripted::keys_left(), 0u);
}

}  // namespace
