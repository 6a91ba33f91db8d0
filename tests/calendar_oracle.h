// An independent Gregorian calendar: the C library's own (timegm, gmtime,
// strftime), which nobody here wrote. Days count from 1970-01-01.
#pragma once

#include <ctime>
#include <string>

// Days since 1970-01-01 of a Gregorian date; timegm carries a month or a
// day out of range into the next (month 0 is December of the year before).
inline long oracle_days(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // Noon taken off first: the division is then exact, before 1970 too.
    return static_cast<long>((timegm(&tm) - 43200) / 86400);
}

inline std::tm oracle_date(long days_since_epoch) {
    std::time_t t = static_cast<std::time_t>(days_since_epoch) * 86400 + 43200;
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

// The date as the system writes it, MM/DD/YY (the last two year digits).
inline std::string oracle_text(const std::tm& tm) {
    char out[16];
    std::strftime(out, sizeof out, "%m/%d/%y", &tm);
    return out;
}

inline std::string oracle_text(long days_since_epoch) { return oracle_text(oracle_date(days_since_epoch)); }
