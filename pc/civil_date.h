// Days since 1970-01-01 and dates of the proleptic Gregorian calendar, each
// from the other: the scripted clock is set by a date, and both backends'
// clocks are read back as one.
#pragma once

#include <cstdint>

namespace pc {

struct CivilDate {
    int year, month, day;   // month 1..12, day 1..31
};

// Days from 1970-01-01 to the date (negative before it).
std::int64_t days_from_civil(int year, int month, int day);
// The date that many days after 1970-01-01.
CivilDate civil_from_days(std::int64_t days);

}  // namespace pc
