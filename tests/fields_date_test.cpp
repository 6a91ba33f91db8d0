// The date field: typed forms, refusals and the normal form it returns.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "fields/date_field.h"
#include "fields_fixture.h"
#include "screen/colours.h"
#include "screen/output.h"
#include "screen/text.h"

namespace {

using pc::scripted::push_text;

// Types dates into Edit_Date() on the emulated screen and checks the normal form it returns, or
// the refusal that keeps the field open. Date() queues the keys, places the cursor and runs the
// edit; afterwards exhausted() shows whether the field closed or was still waiting. Fixed cases
// cover the accepted and refused forms, and random ones are judged by the standard library's
// calendar. The same helper then runs on the setup program's library.
constexpr int Column = 20;
constexpr int Row = 7;
const std::string Bad_Date = "Bad Date, re-enter or erase (MM/DD/YY or MMDDYY)";

class DateFieldTest : public FieldTest {
protected:
    // Types text, then the keys, into a date field holding value.
    std::string Date(std::string value, std::string_view typed, const std::vector<int>& keys) {
        // Text is queued before the keys, so the ending key arrives after the last character.
        push_text(typed);
        Push(keys);
        run([&] {
            // Edit_Date() is given no position and edits where the cursor stands.
            Set_Cursor(Column, Row);
            Edit_Date(value);
            return 0;
        });
        return value;
    }
};

TEST_F(DateFieldTest, AcceptedForms) {
    struct Case {
        std::string value, typed;
        std::string expected;
    };
    const Case cases[] = {
        {"", "1-2-93", "01/02/93"},
        {"", "1/2/93", "01/02/93"},
        {"", "010293", "01/02/93"},
        {"", "12-31-94", "12/31/94"},
        {"", "02/29/92", "02/29/92"},
        {"", "2/29/00", "02/29/00"},
        {"01/02/93", "", "01/02/93"},
        {"", "", ""},
        {"garbage passed in", "", ""},
    };
    for (const auto& c : cases) {
        SetUp();
        // A value passed in is typed over from its start, so clear it first.
        std::vector<int> keys = Typed(c.typed);
        // Garbage is wiped as well, which leaves a blank field, and blank is an accepted answer.
        // The row holding 01/02/93 is not cleared, to show that Enter returns a good date as it
        // was.
        if (!c.typed.empty() || c.value == "garbage passed in") keys.insert(keys.begin(), Key_Ctrl_Backspace);
        // The text is already part of keys, so the typed argument stays empty; otherwise it would
        // be entered twice.
        const std::string result = Date(c.value, "", keys);
        EXPECT_FALSE(exhausted()) << c.typed << "\n" << render();
        EXPECT_EQ(result, c.expected) << c.typed;
        EXPECT_EQ(text_at(Column, Row, 8), Left_Justify(c.expected, 8)) << c.typed;
        EXPECT_EQ(attr_at(Column, Row), Colour_Set.VidHigh) << c.typed;
        EXPECT_EQ(Last_Key, Key_Enter);
    }
}

TEST_F(DateFieldTest, RefusedDatesAreOfferedAgainAsTyped) {
    for (std::string typed : {"13/01/93", "02/29/93", "0102", "12/31", "00/10/94", "1/2/3/4"}) {
        SetUp();
        Date("", typed, {Key_Enter});
        ASSERT_TRUE(exhausted()) << typed;
        EXPECT_EQ(Message_Line(), Bad_Date) << typed;
        EXPECT_EQ(Tones_At(100), 1);
        EXPECT_EQ(text_at(Column, Row, 8), Left_Justify(typed, 8)) << typed << "\n" << render();
        // The cursor is back at the first column, ready for typing over the refused text.
        EXPECT_EQ(Cursor_Column(), Column);
    }
}

TEST_F(DateFieldTest, RefusalThenEraseOrFix) {
    EXPECT_EQ(Date("", "13/01/93", {Key_Enter, Key_Ctrl_Backspace, Key_Enter}), "");
    EXPECT_FALSE(exhausted());

    SetUp();
    // The second attempt starts from the refused text: fix the month only.
    EXPECT_EQ(Date("", "13/01/93", {Key_Enter, Key_Home, Key_Del, Key_Enter}), "03/01/93");
    EXPECT_EQ(Message_Line(), "");
}

// The check runs whichever key ends the edit, so Esc does not get a bad date out of the field.
// With a good date the key is left in Last_Key for the caller to act on.
TEST_F(DateFieldTest, EndingKeyPlaysNoPart) {
    EXPECT_EQ(Date("01/02/93", "", {Key_Esc}), "01/02/93");
    EXPECT_EQ(Last_Key, Key_Esc);

    SetUp();
    EXPECT_EQ(Date("", "1-2-93", {Key_Tab}), "01/02/93");
    EXPECT_EQ(Last_Key, Key_Tab);

    SetUp();
    Date("", "02/30/93", {Key_Esc});
    EXPECT_TRUE(exhausted());
    EXPECT_EQ(Message_Line(), Bad_Date);
}

TEST_F(DateFieldTest, OnlyDigitsSlashAndDashCanBeTyped) {
    EXPECT_EQ(Date("", "1a-2.-93", {Key_Enter}), "01/02/93");
    // The letter and the full stop are refused with one tone each, and the remaining 1-2-93 is a
    // valid date.
    EXPECT_EQ(Tones_At(100), 2);
}

// Every typed month-day-year, checked against the standard calendar with
// the two-digit-year window 1941-2040.
TEST_F(DateFieldTest, AgreesWithTheCalendar) {
    // The fixed seed gives the same dates on each run, so a failure can be repeated.
    std::mt19937 random(1994);
    for (int n = 0; n < 80; ++n) {
        // Months run from 0 to 13 and days from 0 to 32, one step outside the real range at both
        // ends.
        const int month = static_cast<int>(random() % 14);
        const int day = static_cast<int>(random() % 33);
        const int year = static_cast<int>(random() % 100);
        const char separator = random() % 2 ? '-' : '/';
        char typed[16];
        std::snprintf(typed, sizeof typed, "%d%c%d%c%02d", month, separator, day, separator, year);
        // The year has two digits, so 40 means 2040 and 41 means 1941. The longest text is 8
        // characters, which just fits the field.
        const int full_year = year <= 40 ? 2000 + year : 1900 + year;
        const std::chrono::year_month_day date{std::chrono::year{full_year},
                                                std::chrono::month{static_cast<unsigned>(month)},
                                                std::chrono::day{static_cast<unsigned>(day)}};
        SetUp();
        const std::string result = Date("", typed, {Key_Enter});
        // ok() is false for month 0 or 13 and for days such as 30 February, so the calendar
        // decides which outcome to expect.
        if (date.ok()) {
            char expected[16];
            // The answer has slashes and two-digit parts, whichever separator was typed.
            std::snprintf(expected, sizeof expected, "%02d/%02d/%02d", month, day, year);
            EXPECT_EQ(result, expected) << typed;
        } else {
            EXPECT_TRUE(exhausted()) << typed;
            EXPECT_EQ(Message_Line(), Bad_Date) << typed;
        }
    }
}

// Starts the older library instead, and the SetUp() call between two dates does the same.
class SetupDateFieldTest : public DateFieldTest {
protected:
    void SetUp() override { Setup_Program(); }
};

TEST_F(SetupDateFieldTest, SameFormsInTheOlderLibrary) {
    EXPECT_EQ(Date("", "010293", {Key_Enter}), "01/02/93");
    SetUp();
    Date("", "13/01/93", {Key_Enter});
    EXPECT_EQ(Message_Line(), Bad_Date);
}

}  // namespace
