/*
 * Reads numbers out of date texts and writes dates back with two digits for each part.
 */
#include "dates/date_fields.h"

#include <cstdio>

int Date_Number_At(std::string_view text, int position) {
    int value = 0;
    for (std::size_t i = static_cast<std::size_t>(position - 1); i < text.size(); ++i) {
        char c = text[i];
        // Stopping above 9999 caps the result at 99999, so a long digit run cannot overflow.
        if (c < '0' || c > '9' || value > 9999) break;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string Format_Date(int month, int day, int year) {
    const int yy = (year % 100 + 100) % 100;
    char out[16];
    std::snprintf(out, sizeof out, "%02d/%02d/%02d", month, day, yy);
    return out;
}
