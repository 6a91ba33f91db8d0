// Day numbers: one floating-point formula and its inverse, exact for every
// date of the century window (and for every day of 1901-2099).
#include <cmath>

#include "dates/dates.h"
#include "dates/date_fields.h"

// Gives a running day number that Days_To_Date undoes: 01/01/00 becomes 2451558, which turns back
// into 01/01/00.
long double Date_To_Days(std::string_view date) {
    const float m = static_cast<float>(Date_Number_At(date, 1));
    const float d = static_cast<float>(Date_Number_At(date, 4));
    const int y = Date_Number_At(date, 7);
    const float Y = static_cast<float>(y > 40 ? y + 1900 : y + 2000);
    // January and February make the month term negative and so fall into the previous year, which
    // puts the leap day at that year's end.
    const float t = static_cast<float>(Y + (m - 2.85L) / 12);
    const long double ft = std::floor(static_cast<long double>(t));
    const long double k = std::floor(std::floor(367.0L * t) - ft - 0.75L * ft + d);
    return std::floor(k - 1.5L) + 1721115;
}

std::string Days_To_Date(float day_number) {
    long double r = day_number - 1721119.0L + 2;
    const long double a = std::floor((r - 0.2L) / 365.25L);
    r -= std::floor(365.25L * a);
    const long double b = std::floor((r - 0.5L) / 30.6L);
    const int day = static_cast<int>(r - 30.6L * b + 0.5L);
    int year = static_cast<int>(a);
    int month = static_cast<int>(b) + 3;
    // b counts months from March as 0, so 10 and 11 are January and February of the next calendar
    // year.
    if (b > 9) {
        year += 1;
        month -= 12;
    }
    return Format_Date(month, day, year);
}

std::string Add_Days(std::string_view date, std::int16_t days) {
    // Day numbers of the century window stay below 2^24, so the cast to float loses nothing.
    return Days_To_Date(static_cast<float>(Date_To_Days(date) + days));
}

std::string Subtract_Days(std::string_view date, std::int16_t days) {
    return Days_To_Date(static_cast<float>(Date_To_Days(date) - days));
}

std::int32_t Days_Between(std::string_view a, std::string_view b) {
    return static_cast<std::int32_t>(std::floor(std::fabs(Date_To_Days(a) - Date_To_Days(b))));
}
