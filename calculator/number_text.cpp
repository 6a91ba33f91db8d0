#include "calculator/number_text.h"

#include <cinttypes>
#include <cstdio>

#include "calculator/wide_unsigned.h"

namespace {

// Pre: decimals 0 to 9. A value that rounds to zero shows no sign: "-0.00"
// would be a number the user never had.
bool number_format(const Calculator_Number& value, int decimals, std::string& text) {
    if (value.Is_Too_Large()) return false;
    const Unsigned_128 size = value.Size();
    Unsigned_128 step = 1;   // units per last decimal shown
    for (int i = decimals; i < Calculator_Number::Places; ++i) step *= 10;
    Unsigned_128 shown = size / step;
    if (Rounds_Up(shown, size % step, step)) ++shown;
    std::uint64_t one = 1;
    for (int i = 0; i < decimals; ++i) one *= 10;
    // 10^18 and above need 19 digits before the point.
    if (shown / one >= 1'000'000'000'000'000'000) return false;
    const auto whole = static_cast<std::uint64_t>(shown / one);
    const auto fraction = static_cast<std::uint64_t>(shown % one);
    const char* sign = value.Units() < 0 && shown != 0 ? "-" : "";
    char buffer[48];
    if (decimals == 0)
        std::snprintf(buffer, sizeof buffer, "%s%" PRIu64, sign, whole);
    else
        std::snprintf(buffer, sizeof buffer, "%s%" PRIu64 ".%0*" PRIu64, sign, whole, decimals, fraction);
    const std::string digits = buffer;
    if (digits.size() > static_cast<std::size_t>(Number_Width)) return false;
    text.assign(Number_Width - digits.size(), ' ');
    text += digits;
    return true;
}

}  // namespace

bool Number_Text(const Calculator_Number& value, std::int16_t decimals, std::string& text) {
    const int places = decimals < 0 ? 0 : decimals > 9 ? 9 : decimals;
    if (number_format(value, places, text)) return true;
    number_format(0, places, text);
    return false;
}
