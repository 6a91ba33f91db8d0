#include "calculator/number_text.h"

#include <cmath>
#include <cstdio>

namespace {

// A value that rounds to zero shows no sign: "-0.00" would be a number the
// user never had.
void number_drop_minus_zero(std::string& text) {
    const std::size_t minus = text.find('-');
    if (minus != std::string::npos && text.find_first_of("123456789") == std::string::npos)
        text[minus] = ' ';
}

// Pre: value is finite. The buffer holds every text that fits; a longer
// one is cut, and its full length still tells that it does not fit.
bool number_format(Calculator_Number value, int decimals, std::string& text) {
    char buffer[Number_Width + 8];
    const int length = std::snprintf(buffer, sizeof buffer, "%*.*Lf", Number_Width, decimals, value);
    if (length < 0 || length > Number_Width) return false;
    text.assign(buffer, static_cast<std::size_t>(length));
    number_drop_minus_zero(text);
    return true;
}

}  // namespace

bool Number_Text(Calculator_Number value, std::int16_t decimals, std::string& text) {
    const int places = decimals < 0 ? 0 : decimals > 9 ? 9 : decimals;
    if (std::isfinite(value) && number_format(value, places, text)) return true;
    number_format(0.0L, places, text);
    return false;
}
