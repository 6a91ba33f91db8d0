#include "fields/field_spec.h"

#include <algorithm>

#include "fields/field_chars.h"
#include "fields/number_field.h"
#include "fields/number_picture.h"
#include "screen/generation.h"
#include "screen/text.h"

namespace {

// Every character from the blank to "Z", for a choice whose keys are left out.
std::string spec_all_keys() {
    std::string keys;
    for (char c = ' '; c <= 'Z'; ++c) keys += c;
    return keys;
}

void spec_choice(std::string_view spec, Field_Spec& field) {
    field.type = Field_Type::Choice;
    const std::size_t comma = spec.find(',');
    if (comma == std::string_view::npos)
        field.allowed = spec;
    else if (comma + 1 == spec.size())
        field.allowed = spec_all_keys();
    else
        field.allowed = spec.substr(comma + 1);
}

// "S" ["U"] option width ["," list]. A "V" without a list checks nothing.
void spec_validated(std::string_view spec, std::string_view after_comma, bool has_comma,
                    Field_Spec& field) {
    field.type = Field_Type::Validated;
    field.upper = Field_Upper_At(spec, 1) == 'U';
    const std::size_t option = field.upper ? 2 : 1;
    field.check = option < spec.size() && spec[option] == 'V' && has_comma;
    field.width = std::max(1, Spec_Number(spec.substr(std::min(option + 1, spec.size()))));
    field.allowed = after_comma;
}

// A bound reads as the C library reads a number: leading blanks skipped, so
// "0  9999" still tops out at 9999.
float spec_bound(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && Is_Blank(text[i])) ++i;
    return Read_Number(text.substr(i));
}

// picture "," low " " high, or picture ",": the range is split at the first
// blank after the comma. No comma at all, or no high part, leaves the
// default range open on that side.
void spec_number(std::string_view spec, std::size_t comma, Field_Spec& field) {
    field.type = Field_Type::Number;
    field.picture = spec.substr(0, comma);
    if (comma != std::string_view::npos && comma + 1 < spec.size()) {
        const std::string_view range = spec.substr(comma + 1);
        const std::size_t blank = range.find(' ');
        field.low = spec_bound(range.substr(0, blank));
        if (blank != std::string_view::npos) field.high = spec_bound(range.substr(blank + 1));
    }
    std::int16_t digits = 0, fixed = 0, decimals = 0;
    field.width = Picture_Width(field.picture, digits, fixed, decimals);
}

bool spec_is_picture_start(char c) {
    return (c >= '0' && c <= '9') || c == 'D' || c == 'I' || c == 'Z' ||
           (c == 'F' && !Setup_Generation());
}

}  // namespace

Field_Spec Parse_Field_Spec(std::string_view spec) {
    Field_Spec field;
    const std::size_t comma = spec.find(',');
    const bool has_comma = comma != std::string_view::npos;
    const std::string_view after_comma = has_comma ? spec.substr(comma + 1) : std::string_view();
    const char type = Field_Upper_At(spec, 0);
    if ((type == 'A' || type == 'U') && Field_Upper_At(spec, 1) == '.') {
        spec_choice(spec, field);
    } else if (type == 'A' || type == 'U') {
        field.type = type == 'A' ? Field_Type::Text : Field_Type::Upper_Text;
        field.width = std::max(1, Spec_Number(spec.substr(1)));
        field.allowed = after_comma;
    } else if (type == 'P') {
        field.type = Field_Type::Pause;
    } else if (type == 'S' && !Setup_Generation()) {
        spec_validated(spec, after_comma, has_comma, field);
    } else if (type == 'C') {
        field.type = Field_Type::Date;
        field.width = 8;
        field.year_first = Field_Upper_At(spec, 1) == 'I';
        field.today = !Setup_Generation() && Field_Upper_At(after_comma, 0) == 'T';
    } else if (type == 'Y') {
        field.type = Field_Type::Yes_No;
        field.width = 1;
        field.allowed = "YyNn";
    } else if (spec_is_picture_start(type)) {
        spec_number(spec, comma, field);
    }
    return field;
}
