// Date routines against the C library's own Gregorian calendar (timegm,
// gmtime, strftime), which nobody here wrote.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "calendar_oracle.h"
#include "dates/dates.h"
#include "pc/scripted/scripted.h"
#include "screen/generation.h"

namespace {

// Walks the date routines through whole ranges of dates and sets their answers beside those of the
// C library. The oracle counts days from 1970 while the routines use day numbers of their own, so
// day_number_of() converts before the two are compared. Day arithmetic and the date check are
// driven the same way, and tables of literal cases pin down odd input, month names and the
// year-first form. Two pieces of shared state matter: the library generation, which a date check
// test switches and puts back, and the scripted clock behind today's date.
constexpr long kUnixEpochJdn = 2440588;   // Julian Day Number of 1970-01-01
constexpr long kDayNumberOffset = 13;      // day number = JDN + 13

// For 1 January 1994 the oracle counts 8766 days, and 8766 + 2440588 + 13 = 2449367, the value
// KnownValuesAndWeekday expects.
long day_number_of(long days_since_epoch) {
    return days_since_epoch + kUnixEpochJdn + kDayNumberOffset;
}

}  // namespace

// Inside the window a two-digit year means one year only, 41-99 for 1941-1999 and 00-40 for
// 2000-2040, so text and day number can be checked in both directions.
TEST(DayNumbers, EveryDateOfTheWindowBothWays) {
    const long first = oracle_days(1941, 1, 1);
    const long last = oracle_days(2040, 12, 31);
    for (long days = first; days <= last; ++days) {
        const std::tm tm = oracle_date(days);
        const std::string text = oracle_text(tm);
        const long expected = day_number_of(days);
        const long double got = Date_To_Days(text);
        ASSERT_EQ(got, static_cast<long double>(expected)) << text;
        // A float holds whole numbers exactly up to 2^24 = 16777216, so day numbers near 2.4
        // million survive the narrowing.
        ASSERT_EQ(Days_To_Date(static_cast<float>(got)), text) << expected;
        // Adding 2 makes the remainder count from Sunday = 0, as tm_wday does: 2449367 + 2 leaves
        // 6 when divided by 7, a Saturday.
        ASSERT_EQ((expected + 2) % 7, tm.tm_wday) << text << " weekday";
    }
}

// Beyond the window only this direction can be tested: 1901 and 2001 both end in 01, so the text
// no longer tells which year was meant.
TEST(DayNumbers, EveryDayFrom1901To2099GivesItsDate) {
    for (long days = oracle_days(1901, 1, 1); days <= oracle_days(2099, 12, 31); ++days)
        ASSERT_EQ(Days_To_Date(static_cast<float>(day_number_of(days))), oracle_text(oracle_date(days)))
            << day_number_of(days);
}

TEST(DayNumbers, KnownValuesAndWeekday) {
    EXPECT_EQ(Date_To_Days("01/01/41"), 2430009.0L);
    EXPECT_EQ(Date_To_Days("01/01/94"), 2449367.0L);
    EXPECT_EQ(Date_To_Days("01/01/00"), 2451558.0L);
    EXPECT_EQ(Date_To_Days("12/31/40"), 2466533.0L);
    // 1 January 1994 was a Saturday.
    EXPECT_EQ((static_cast<long>(Date_To_Days("01/01/94")) + 2) % 7, 6);
    // A day past the end of its month counts on into the next.
    EXPECT_EQ(Date_To_Days("02/31/95"), Date_To_Days("03/03/95"));
}

TEST(DayNumbers, AddSubtractAndBetween) {
    struct Case { const char* date; int days; const char* later; const char* earlier; };
    const Case cases[] = {
        {"12/31/40", 1, "01/01/41", "12/30/40"},
        {"12/31/40", 9999, "05/17/68", "08/16/13"},   // out of the window: last two digits
        {"01/01/41", 9999, "05/18/68", "08/17/13"},
        {"02/28/00", 1, "02/29/00", "02/27/00"},
        {"03/01/96", 0, "03/01/96", "03/01/96"},
        {"12/31/99", 1, "01/01/00", "12/30/99"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Add_Days(c.date, static_cast<std::int16_t>(c.days)), c.later) << c.date << " + " << c.days;
        EXPECT_EQ(Subtract_Days(c.date, static_cast<std::int16_t>(c.days)), c.earlier)
            << c.date << " - " << c.days;
    }
    // The distance carries no sign: 2466533 - 2430009 = 36524, whichever date comes first.
    EXPECT_EQ(Days_Between("01/01/41", "12/31/40"), 36524);
    EXPECT_EQ(Days_Between("12/31/40", "01/01/41"), 36524);
    EXPECT_EQ(Days_Between("07/04/76", "07/04/76"), 0);
    // 2000 is a leap year, so 29 February lies between these two dates.
    EXPECT_EQ(Days_Between("02/28/00", "03/01/00"), 2);
}

TEST(DayNumbers, AddDaysMatchesTheOracleAcrossTheWindow) {
    // Every 97th date of the window, moved by a spread of counts while the
    // result stays within 1901-2099.
    const long first = oracle_days(1941, 1, 1);
    const long last = oracle_days(2040, 12, 31);
    const long lowest = oracle_days(1901, 1, 1);
    const long highest = oracle_days(2099, 12, 31);
    const int counts[] = {1, 29, 365, 366, 1461, 10000, 21000, 32767};
    for (long days = first; days <= last; days += 97) {
        const std::string text = oracle_text(oracle_date(days));
        for (int n : counts) {
            // A count is skipped in both directions when either one would leave the range. The
            // largest, 32767, is the top of std::int16_t and spans almost 90 years, so it is tried
            // only from dates between about 1990 and 2010.
            if (days + n > highest || days - n < lowest) continue;
            ASSERT_EQ(Add_Days(text, static_cast<std::int16_t>(n)), oracle_text(oracle_date(days + n)))
                << text << " + " << n;
            ASSERT_EQ(Subtract_Days(text, static_cast<std::int16_t>(n)), oracle_text(oracle_date(days - n)))
                << text << " - " << n;
        }
    }
}

TEST(CheckDate, ValidInvalidAndNormalised) {
    // The call changes its text in place, and after is what it leaves there: the MM/DD/YY form for
    // a valid date, the tail of the input for a refused one. 13/01/94 leaves 94, 123194 has no
    // separator and stays whole, and 1-2/94 leaves 2/94 because its two separators differ.
    struct Case { const char* typed; int valid; const char* after; };
    const Case cases[] = {
        {"1/2/3", 1, "01/02/03"},
        {"12-31-94", 1, "12/31/94"},
        {" 1 / 2 / 3 ", 1, "01/02/03"},
        {"1\t/2/3", 1, "01/02/03"},
        {"02/29/00", 1, "02/29/00"},
        {"02/29/96", 1, "02/29/96"},
        {"12/31/40", 1, "12/31/40"},
        {"01/01/41", 1, "01/01/41"},
        {"2/28/95", 1, "02/28/95"},
        {"04/30/94", 1, "04/30/94"},
        {"012/031/094", 1, "12/31/94"},
        {"02/29/41", 0, "41"},
        {"02/29/95", 0, "95"},
        {"04/31/94", 0, "94"},
        {"123194", 0, "123194"},
        {"12/31/1994", 0, "1994"},
        {"12/31", 0, "31"},
        {"13/01/94", 0, "94"},
        {"12/31/94/1", 0, "94/1"},
        {"00/10/94", 0, "94"},
        {"10/00/94", 0, "94"},
        {"", 0, ""},
        {"/", 0, ""},
        {"1//94", 0, "94"},
        {"1/a/94", 0, "94"},
        {"1-2/94", 0, "2/94"},
        {"99999999999999999999/1/1", 0, "1"},
    };
    // The video setup program's copy behaves the same.
    for (Generation generation : {Generation::Menu_Program, Generation::Setup_Program}) {
        Library_Generation = generation;
        for (const Case& c : cases) {
            std::string text = c.typed;
            EXPECT_EQ(Check_Date(text), c.valid) << '"' << c.typed << '"';
            EXPECT_EQ(text, c.after) << '"' << c.typed << '"';
        }
    }
    // The generation is a global that outlives this test, so it goes back for the tests that
    // follow. The checks in the loop are EXPECT, which carry on after a failure, so this line is
    // still reached.
    Library_Generation = Generation::Menu_Program;
}

TEST(CheckDate, EveryDayOfEveryMonthAgainstTheOracle) {
    // Valid exactly when timegm keeps the day in its month (years 2000-2099
    // have the same leap rule as the two-digit year).
    for (int yy = 0; yy <= 99; ++yy)
        for (int month = 1; month <= 12; ++month)
            for (int day = 0; day <= 32; ++day) {
                std::tm tm{};
                tm.tm_year = 100 + yy;
                tm.tm_mon = month - 1;
                tm.tm_mday = day;
                tm.tm_hour = 12;
                // timegm rewrites the fields as a real date: 31 April comes back as 1 May, so
                // tm_mday is 1 and no longer matches. Day 0 becomes the last day of the month
                // before.
                timegm(&tm);
                const bool real = day >= 1 && tm.tm_mday == day;
                std::string text = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(yy);
                ASSERT_EQ(Check_Date(text), real ? 1 : 0) << month << "/" << day << "/" << yy;
            }
}

// An empty text does not count as digits. The slash and the colon are the ASCII neighbours of 0
// and 9, so they catch a range test that is off by one.
TEST(IsDigits, Cases) {
    EXPECT_EQ(Is_Digits("0123456789"), 1);
    EXPECT_EQ(Is_Digits("7"), 1);
    EXPECT_EQ(Is_Digits(""), 0);
    EXPECT_EQ(Is_Digits(" 1"), 0);
    EXPECT_EQ(Is_Digits("1a"), 0);
    EXPECT_EQ(Is_Digits("-1"), 0);
    EXPECT_EQ(Is_Digits("/"), 0);
    EXPECT_EQ(Is_Digits(":"), 0);
}

TEST(MonthName, StylesAndTable) {
    EXPECT_EQ(Month_Name("09/15/94", 2), "Sep");
    EXPECT_EQ(Month_Name("09/15/94", 4), "SEPTEMBER");
    const char* styles[] = {"JAN", "Jan", "jan", "JANUARY", "January"};
    // Styles are numbered from 1 and the array from 0, hence s - 1.
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(Month_Name("01/01/94", s), styles[s - 1]);
    // The names against the C library's own (C locale) month names.
    for (int m = 1; m <= 12; ++m) {
        std::tm tm{};
        tm.tm_mon = m - 1;
        char full[32];
        std::strftime(full, sizeof full, "%B", &tm);
        char date[16];
        std::snprintf(date, sizeof date, "%02d/01/94", m);
        EXPECT_EQ(Month_Name(date, 5), full);
        EXPECT_LE(std::string(Month_Names[m - 1]).size(), 9u);
    }
    EXPECT_EQ(Month_Name("13/01/94", 5), "");
    EXPECT_EQ(Month_Name("", 5), "");
}

// 1994 is not a leap year, so the table's February has to be 28. December is measured up to 1
// January 1995.
TEST(DaysInMonth, AgainstTheOracleInACommonYear) {
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(Days_In_Month[m - 1],
                  (m == 12 ? oracle_days(1995, 1, 1) - oracle_days(1994, 12, 1)
                           : oracle_days(1994, m + 1, 1) - oracle_days(1994, m, 1)))
            << m;
}

// The rearrangement goes by position, not by meaning: the results fit characters 7-8, a slash,
// then characters 1-5. That is why trailing words drop off and 12/3, with nothing at position 7,
// gives /12/3. A blank date stays empty instead of becoming a lone slash.
TEST(YearFirst, Rearrangements) {
    EXPECT_EQ(Date_To_YMD("12/31/94"), "94/12/31");
    EXPECT_EQ(YMD_To_Date("94/12/31"), "12/31/94");
    EXPECT_EQ(YMD_To_Date(Date_To_YMD("02/29/00")), "02/29/00");
    EXPECT_EQ(Date_To_YMD("        "), "");
    EXPECT_EQ(YMD_To_Date(""), "");
    EXPECT_EQ(Date_To_YMD("12/31/94 and more"), "94/12/31");
    std::string same = "07/04/76";
    // The argument is also the destination here, as when a caller converts a variable in place.
    same = Date_To_YMD(same);
    EXPECT_EQ(same, "76/07/04");
    // Not validated, and a short text gives what is there.
    EXPECT_EQ(Date_To_YMD("ab/cd/ef"), "ef/ab/cd");
    EXPECT_EQ(Date_To_YMD("12/3"), "/12/3");
}

class TodayText : public ::testing::Test {
protected:
    void SetUp() override { pc::scripted::start(); }
};

TEST_F(TodayText, FollowsTheSystemDate) {
    struct Case { int year, month, day; const char* text; };
    const Case cases[] = {
        {2000, 1, 1, "01/01/00"},
        {1999, 12, 31, "12/31/99"},
        {2040, 12, 31, "12/31/40"},
        {2026, 7, 4, "07/04/26"},
    };
    for (const Case& c : cases) {
        pc::scripted::set_local_time(c.year, c.month, c.day, 12, 0, 0);
        EXPECT_EQ(Today_Text(), c.text);
    }
    // The last argument counts hundredths of a second, so the clock stands 10 ms before midnight.
    // Advancing it by that much must change the date, which shows that the text is worked out anew
    // on each call.
    pc::scripted::set_local_time(1999, 12, 31, 23, 59, 59, 99);
    EXPECT_EQ(Today_Text(), "12/31/99");
    pc::scripted::advance_ms(10);
    EXPECT_EQ(Today_Text(), "01/01/00");
}
