// The date routines over any texts and day counts. The input: two bytes of
// a day count (little-endian), then two texts split at the first line feed.
//
// Properties: nothing crashes on any text; a text the date check accepts
// is MM/DD/YY, accepted again unchanged; for accepted dates the day
// numbers, additions, subtractions and distances agree with the C
// library's own calendar (timegm and gmtime) through the century window,
// and the year-first form goes there and back.
#include <ctime>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "dates/dates.h"
#include "fuzz_support.h"

namespace {

// Days since 1970 of a civil date, by the C library.
std::int64_t date_oracle_days(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // Midnight: a whole number of days, before 1970 as after.
    return static_cast<std::int64_t>(::timegm(&tm)) / 86400;
}

// MM/DD/YY of days since 1970, and its full year.
std::string date_oracle_text(std::int64_t days, int& year) {
    const std::time_t at = static_cast<std::time_t>(days * 86400 + 43200);
    std::tm tm{};
    ::gmtime_r(&at, &tm);
    year = tm.tm_year + 1900;
    char text[40];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, year % 100);
    return text;
}

// The oracle's day count of an accepted MM/DD/YY, through the window.
std::int64_t date_oracle_of(const std::string& date) {
    const int yy = std::stoi(date.substr(6, 2));
    return date_oracle_days(yy <= 40 ? 2000 + yy : 1900 + yy, std::stoi(date.substr(0, 2)),
                            std::stoi(date.substr(3, 2)));
}

bool date_is_shaped(const std::string& date) {
    if (date.size() != 8 || date[2] != '/' || date[5] != '/') return false;
    for (std::size_t i : {0, 1, 3, 4, 6, 7})
        if (date[i] < '0' || date[i] > '9') return false;
    return true;
}

// Pre: date passed Check_Date.
void date_check_accepted(const std::string& date, std::int16_t count) {
    FUZZ_CHECK(date_is_shaped(date), "an accepted date reads MM/DD/YY");
    std::string again = date;
    FUZZ_CHECK(Check_Date(again) == 1 && again == date, "an accepted date is accepted unchanged");
    FUZZ_CHECK(Days_To_Date(static_cast<float>(Date_To_Days(date))) == date, "day number and back");
    FUZZ_CHECK(YMD_To_Date(Date_To_YMD(date)) == date, "year first and back");

    const std::int64_t day = date_oracle_of(date);
    int year = 0;
    const std::string later = date_oracle_text(day + count, year);
    if (year >= 1901 && year <= 2099) FUZZ_CHECK(Add_Days(date, count) == later, "adding days");
    const std::string earlier = date_oracle_text(day - count, year);
    if (year >= 1901 && year <= 2099) FUZZ_CHECK(Subtract_Days(date, count) == earlier, "subtracting days");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz_Input input{std::string_view(reinterpret_cast<const char*>(data), size)};
    const std::uint8_t low = input.Byte();
    const auto count = static_cast<std::int16_t>(low | input.Byte() << 8);
    std::string a(input.Part("\n"));
    std::string b(input.rest);

    // Any text, as a date field or a careless caller may hand it over.
    (void)Date_To_Days(a);
    (void)Add_Days(a, count);
    (void)Subtract_Days(b, count);
    (void)Days_Between(a, b);
    for (int style = 0; style <= 6; ++style) (void)Month_Name(a, style);
    (void)YMD_To_Date(Date_To_YMD(a));
    (void)Is_Digits(b);

    const bool a_valid = Check_Date(a) == 1;
    const bool b_valid = Check_Date(b) == 1;
    if (a_valid) date_check_accepted(a, count);
    if (b_valid) date_check_accepted(b, count);
    if (a_valid && b_valid) {
        const std::int64_t apart = date_oracle_of(a) - date_oracle_of(b);
        FUZZ_CHECK(Date_To_Days(a) - Date_To_Days(b) == static_cast<long double>(apart),
                   "day numbers count the days between");
        FUZZ_CHECK(Days_Between(a, b) == (apart < 0 ? -apart : apart), "the days between");
    }
    return 0;
}
