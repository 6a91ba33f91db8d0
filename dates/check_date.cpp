// Date validation: the part of the date routines that both programs carry.
#include "dates/dates.h"
#include "dates/date_fields.h"
#include "screen/text.h"

const std::int16_t Days_In_Month[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int Month_Length(int month, int year) {
    if (month < 1 || month > 12) return 0;
    return Days_In_Month[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
}

int Is_Digits(std::string_view text) {
    if (text.empty()) return 0;
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    return 1;
}

namespace {

// Cuts the text before the first separator off text, together with the
// separator. Without a separator the text stays whole and the part is
// empty, or the whole text when whole_if_none.
std::string check_date_cut(std::string& text, char separator, bool whole_if_none) {
    std::size_t at = text.find(separator);
    if (at == std::string::npos) return whole_if_none ? text : std::string();
    std::string part = text.substr(0, at);
    text.erase(0, at + 1);
    return part;
}

}  // namespace

int Check_Date(std::string& text) {
    Squeeze_Blanks(text);
    const char separator = text.find('-') != std::string::npos ? '-' : '/';
    const std::string month_part = check_date_cut(text, separator, true);
    const std::string day_part = check_date_cut(text, separator, false);
    const std::string& year_part = text;
    if (!Is_Digits(month_part) || !Is_Digits(day_part) || !Is_Digits(year_part)) return 0;
    // Is_Digits passed, so each part is a plain decimal number.
    const int month = Date_Number_At(month_part, 1);
    const int day = Date_Number_At(day_part, 1);
    const int year = Date_Number_At(year_part, 1);
    if (month < 1 || month > 12 || year > 99) return 0;
    if (day < 1 || day > Month_Length(month, year)) return 0;
    text = Format_Date(month, day, year);
    return 1;
}
