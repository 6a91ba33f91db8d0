// Month names, today's date and the year-first date form.
#include "dates/dates.h"
#include "dates/date_fields.h"
#include "screen/system.h"
#include "screen/text.h"

const char* const Month_Names[12] = {"january", "february", "march",     "april",
                                     "may",     "june",     "july",      "august",
                                     "september", "october", "november", "december"};

// Styles 1 to 3 cut the name to three letters; 1 and 4 capitalise every letter, 2 and 5 the first,
// and other styles leave it in lower case. "03/15/24" gives "Mar" in style 2 and "MARCH" in style
// 4. A month outside 1 to 12 gives an empty name.
std::string Month_Name(std::string_view date, int style) {
    const int month = Date_Number_At(date, 1);
    if (month < 1 || month > 12) return {};
    std::string name = Month_Names[month - 1];
    if (style >= 1 && style <= 3) name.resize(3);
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool capital = style == 1 || style == 4 || (i == 0 && (style == 2 || style == 5));
        // ASCII only, whatever the locale (in Turkish "i" would become another letter).
        if (capital && name[i] >= 'a' && name[i] <= 'z') name[i] = static_cast<char>(name[i] - 'a' + 'A');
    }
    return name;
}

std::string Today_Text() {
    int year, month, day;
    Dos_Date(year, month, day);
    return Format_Date(month, day, year);
}

namespace {

// Three two-character pieces of text, at 1-based positions, joined by "/".
std::string date_text_rearrange(std::string_view text, int first, int second, int third) {
    if (!Has_Text(text)) return {};
    // substr throws when it starts past the end, so a short text gets an empty piece there and
    // keeps both slashes.
    auto piece = [text](int position) {
        const auto at = static_cast<std::size_t>(position - 1);
        return at < text.size() ? std::string(text.substr(at, 2)) : std::string();
    };
    return piece(first) + "/" + piece(second) + "/" + piece(third);
}

}  // namespace

// The year stands at 7, the month at 1 and the day at 4: "03/15/24" becomes "24/03/15".
std::string Date_To_YMD(std::string_view date) { return date_text_rearrange(date, 7, 1, 4); }

// Undoes Date_To_YMD for a full eight-character date.
std::string YMD_To_Date(std::string_view ymd) { return date_text_rearrange(ymd, 4, 7, 1); }
