/*
 * Edits a number in place, repeating until the entry is blank or passes every check. Edit_Number
 * parses the picture once, lets Edit_Field take the keys, then hands the text to number_accept,
 * which tests range, then signs and points, then pattern, tidying the text on the way. An accepted
 * value gets its decimals and any zero fill before it is drawn. Read_Number supplies the float the
 * range test compares.
 */
#include "fields/number_field.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "fields/edit_field.h"
#include "fields/field_chars.h"
#include "fields/number_picture.h"
#include "screen/colours.h"
#include "screen/generation.h"
#include "screen/output.h"
#include "screen/text.h"

namespace {

bool number_is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t number_skip_digits(std::string_view text, std::size_t i) {
    while (i < text.size() && number_is_digit(text[i])) ++i;
    return i;
}

struct Number_Picture {
    std::string text;   // upper-cased, as the pattern message shows it
    int width = 0;
    // digits above 0 turns on the leading-zero cut; fixed demands exactly that many whole digits;
    // decimals is an upper limit.
    std::int16_t digits = 0, fixed = 0, decimals = 0;
};

// A bound in its shortest decimal form: 9999, -10000000000, 0.5.
std::string number_bound_text(float bound) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%1.6f", static_cast<double>(bound));
    std::string text = buffer;
    // Zeros are cut only behind a point, so 100.000000 ends as 100 and not as 1.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// The decimals an accepted value is shown with: a point and zeros up to
// the picture's count.
std::string number_with_decimals(std::string value, const Number_Picture& picture) {
    if (value.empty() || picture.decimals <= 0 || picture.text.starts_with('F')) return value;
    if (value.find('.') == std::string::npos) value += '.';
    while (Digits_After_Point(value) < picture.decimals) value += '0';
    return value;
}

// The checks of one attempt, in order; a refusal shows its message. The
// value is left normalised (leading zeros, cut decimals) either way.
bool number_accept(std::string& value, const Number_Picture& picture, float low, float high) {
    // A blank entry passes even when zero lies outside the range.
    if (!Has_Text(value)) return true;
    const float number = Read_Number(value);
    if (number < low || number > high) {
        Error_Message("Error, number must be between " + number_bound_text(low) + " and " +
                      number_bound_text(high) + ".");
        return false;
    }
    // Read_Number stops at the first character that doesn't fit, so 1.2.3 passed the range test as
    // 1.2 and 1-2 as 1; both are refused here.
    const std::size_t minus = value.find('-');
    if (Count_Char('.', value) > 1 || Count_Char('-', value) > 1 ||
        (minus != std::string::npos && minus != 0)) {
        Notice_Message("Bad number, please re-enter.");
        return false;
    }
    // 007 becomes 7, 0.5 keeps its zero and .5 becomes 0.5. A picture of D marks alone has digits
    // 0 and keeps leading zeros, because they count towards the fixed digits tested below.
    if (picture.digits > 0) {
        const std::size_t whole = minus == 0 ? 1 : 0;
        while (whole + 1 < value.size() && value[whole] == '0' && value[whole + 1] != '.')
            value.erase(whole, 1);
        if (value.front() == '.') Insert_Text("0", value, 1);
    }
    // Cut, not rounded: 12.7 becomes 12.
    if (picture.decimals == 0) {
        const std::size_t point = value.find('.');
        if (point != std::string::npos) value.resize(point);
    }
    // Also refused: a value that would not fit the field once its decimals
    // are added (9 digits typed into 6I.DD).
    if ((picture.fixed > 0 && Digits_Before_Point(value) != picture.fixed) ||
        (picture.decimals > 0 && Digits_After_Point(value) > picture.decimals) ||
        number_with_decimals(value, picture).size() > static_cast<std::size_t>(picture.width)) {
        Error_Message("Error, entry must fit the pattern '" + picture.text + "'.");
        return false;
    }
    return true;
}

}  // namespace

// The number's extent is found by hand because strtod would also take hexadecimal, "inf" and
// "nan". A lone sign or point has no digits and gives 0.
float Read_Number(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t whole_start = i;
    i = number_skip_digits(text, i);
    std::size_t digit_count = i - whole_start;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction_start = ++i;
        i = number_skip_digits(text, i);
        digit_count += i - fraction_start;
    }
    if (digit_count == 0) return 0.0f;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
        const std::size_t exponent_end = number_skip_digits(text, j);
        // An exponent counts only with digits behind it: 12e3 reads as 12000, 12e as 12.
        if (exponent_end > j) end = exponent_end;
    }
    const double number = std::strtod(std::string(text.substr(0, end)).c_str(), nullptr);
    // Out of single-precision range reads as an infinity, never as an
    // undefined conversion.
    if (std::fabs(number) > static_cast<double>(FLT_MAX))
        return number < 0 ? -std::numeric_limits<float>::infinity()
                          : std::numeric_limits<float>::infinity();
    return static_cast<float>(number);
}

void Edit_Number(std::string& value, std::string_view picture_text, float low, float high) {
    const int column = Cursor_Column();
    const int row = Cursor_Row();
    Number_Picture picture;
    for (char c : picture_text) picture.text += Field_Upper(c);
    const bool zero_fill = picture.text.find('Z') != std::string::npos;
    picture.width = Picture_Width(picture.text, picture.digits, picture.fixed, picture.decimals);
    if (!Setup_Generation()) Squeeze_Blanks(value);

    // Built whole: GCC 12 at -O3 warns wrongly (-Wrestrict) on insert(0, "-").
    std::string allowed = low < 0 ? "-0123456789" : "0123456789";
    if (picture.decimals > 0) allowed += '.';
    // A refused value goes back into the editor as number_accept left it, so the user corrects it
    // instead of starting over.
    for (;;) {
        Set_Cursor(column, row);
        Edit_Field(picture.width, allowed, value);
        Squeeze_Blanks(value);
        Show_Message("");
        if (number_accept(value, picture, low, high)) break;
    }
    value = number_with_decimals(value, picture);
    // Justifying first puts the blanks in front, where they turn into zeros: 42 under 4Z becomes
    // 0042.
    if (zero_fill) {
        value = Right_Justify(value, picture.width);
        Replace_Char(' ', '0', value);
    }
    // Only the drawn text is padded here; value keeps its own length.
    Put_Text(column, row, Colour_Set.VidHigh, Right_Justify(value, picture.width));
}
