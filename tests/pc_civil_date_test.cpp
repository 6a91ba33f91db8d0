// The civil-date arithmetic of both backends against the C library's
// calendar.
#include <gtest/gtest.h>

#include <cstdint>

#include "calendar_oracle.h"
#include "pc/civil_date.h"

namespace {

// Checks the conversion between dates and day counts in both directions against the C library's
// calendar. A table of awkward dates tests the way to a day count; a walk over each day from 1800
// to 2300 tests the way back, then converts the result again to close the circle.
struct Civil_Case {
    int year, month, day;
};

// Edges of months, leap days, century years either way of the 400 rule,
// and dates before 1970.
constexpr Civil_Case Civil_Cases[] = {
    {1970, 1, 1},  {1969, 12, 31}, {1600, 2, 29}, {1700, 2, 28}, {1700, 3, 1},  {1899, 12, 31},
    {1900, 2, 28}, {1900, 3, 1},   {1941, 1, 1},  {1980, 1, 1},  {1999, 12, 31}, {2000, 2, 29},
    {2000, 3, 1},  {2026, 12, 16}, {2038, 1, 19}, {2040, 12, 31}, {2100, 2, 28},  {2100, 3, 1},
    {2400, 2, 29}, {9999, 12, 31},
};

TEST(CivilDateTest, DaysOfADateAreTheCLibrarys) {
    for (const Civil_Case& c : Civil_Cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(pc::days_from_civil(c.year, c.month, c.day), oracle_days(c.year, c.month, c.day));
    }
}

TEST(CivilDateTest, EveryDayOfFiveCenturiesComesBackAsTheCLibrarysDate) {
    const long first = oracle_days(1800, 1, 1), last = oracle_days(2300, 12, 31);
    for (long days = first; days <= last; ++days) {
        const std::tm oracle = oracle_date(days);
        const pc::CivilDate date = pc::civil_from_days(days);
        // The C library counts years from 1900 and months from 0, so December 2026 is 126 and 11
        // there. ASSERT ends the walk at the first wrong day.
        ASSERT_EQ(date.year, oracle.tm_year + 1900) << days;
        ASSERT_EQ(date.month, oracle.tm_mon + 1) << days;
        ASSERT_EQ(date.day, oracle.tm_mday) << days;
        ASSERT_EQ(pc::days_from_civil(date.year, date.month, date.day), days);
    }
}

}  // namespace
