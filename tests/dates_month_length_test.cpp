// The length of a month in a two-digit year, as the date check and the
// calendar both take it, against the C library's calendar over the window.
#include <gtest/gtest.h>

#include "calendar_oracle.h"
#include "dates/dates.h"

namespace {

TEST(MonthLengthTest, EveryMonthOfTheWindowIsAsLongAsTheCLibrarySays) {
    for (int year = 1941; year <= 2040; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const long length = oracle_days(year, month + 1, 1) - oracle_days(year, month, 1);
            EXPECT_EQ(Month_Length(month, year % 100), length) << month << "/" << year;
        }
    }
}

TEST(MonthLengthTest, NoMonthOutsideTheYearHasDays) {
    for (int month : {-1, 0, 13, 99}) EXPECT_EQ(Month_Length(month, 26), 0) << month;
}

}  // namespace
