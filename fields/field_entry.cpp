/*
 * Draws or edits one form field, depending on Field_Current: 0 draws it, the field's own number
 * edits it, and another number leaves it alone. Editing writes the prompt first, because Edit_Date
 * and Edit_Field take their place from the cursor, and then passes the value to the editor for its
 * type. Most types are padded or justified afterwards, so the stored text has a fixed layout.
 * Field_Options is put back after the edit, and Field_Changed records a difference.
 */
#include "fields/field_entry.h"

#include <algorithm>

#include "dates/dates.h"
#include "fields/date_field.h"
#include "fields/edit_field.h"
#include "fields/field_chars.h"
#include "fields/field_spec.h"
#include "fields/field_types.h"
#include "fields/number_field.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/text.h"

namespace {

// The width a field may show from column start, kept inside the margin.
int entry_shown_width(int start, int width) {
    // With no right margin set, a field of width 20 at column 70 shows 80 - 70 + 1 = 11
    // characters.
    return std::min(width, Field_Last_Column(start) - start + 1);
}

// Drawing can change the caller's value: a blank today field is filled in here, in its stored
// order, while the returned text is always month first.
std::string entry_shown_date(const Field_Spec& field, std::string& value) {
    if (field.today && (value.empty() || Is_Blank(value.front()))) {
        value = Today_Text();
        if (field.year_first) value = Date_To_YMD(value);
    }
    return field.year_first && !value.empty() ? YMD_To_Date(value) : value;
}

void entry_draw(int column, int row, std::string_view prompt, const Field_Spec& field,
                std::string& value) {
    Put_Text(column, row, On_Background(Colour_Set.Normal), prompt);
    const int start = column + static_cast<int>(prompt.size());
    std::string shown;
    switch (field.type) {
    case Field_Type::Yes_No:
        shown = Left_Justify(value, 1);
        break;
    case Field_Type::Number:
        shown = Right_Justify(value, entry_shown_width(start, field.width));
        break;
    case Field_Type::Date:
        shown = Left_Justify(entry_shown_date(field, value), entry_shown_width(start, 8));
        break;
    default:
        shown = Left_Justify(value, entry_shown_width(start, field.width));
        break;
    }
    Put_Text(start, row, Colour_Set.VidHigh, shown);
}

// An entry matches when it begins with the whole value, case ignored.
bool entry_matches(std::string_view entry, std::string_view value) {
    // Without this test std::equal would read past the end of a shorter entry.
    if (entry.size() < value.size()) return false;
    return std::equal(value.begin(), value.end(), entry.begin(), [](char a, char b) {
        return Field_Upper(a) == Field_Upper(b);
    });
}

// Looks the value up in the comma-separated list; on a match the value's
// letters take the entry's case.
bool entry_look_up(std::string_view list, std::string& value) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = list.find(',', from);
        // For the last entry comma is npos, and substr cuts the oversized count at the end of the
        // list.
        const std::string_view entry = list.substr(from, comma - from);
        if (entry_matches(entry, value)) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                const bool upper = entry[i] >= 'A' && entry[i] <= 'Z';
                value[i] = upper ? Field_Upper(value[i]) : Field_Lower(value[i]);
            }
            return true;
        }
        if (comma == std::string_view::npos) return false;
        from = comma + 1;
    }
}

void entry_validated(int start, int row, std::string_view spec, const Field_Spec& field,
                     std::string& value) {
    for (;;) {
        // The bit stays set across attempts; Field_Entry restores the caller's options once the
        // edit is over.
        if (field.upper) Field_Options |= Upper_Case;
        // Every attempt starts at the field, not where the last one left the cursor.
        Set_Cursor(start, row);
        Edit_Field(field.width, "", value);
        if (!(Field_Options & Raw)) Pad_Right(value, field.width);
        // A blank value is accepted even when the list is checked. The look-up stands last because
        // it also rewrites the value's case.
        if (!Has_Text(value) || !field.check || entry_look_up(field.allowed, value)) break;
        std::string message = "Bad Value, must be one of " + field.allowed.substr(0, 50);
        if (spec.size() > 52) message += "...";
        Error_Message(message);
    }
    Put_Text(start, row, Colour_Set.VidHigh, value);
}

// Edit_Date knows only MM/DD/YY, so a year-first value is turned round before the edit and back
// after it.
void entry_date(const Field_Spec& field, std::string& value) {
    if (field.year_first) {
        std::string date = YMD_To_Date(value);
        Edit_Date(date);
        value = Date_To_YMD(date);
    } else {
        Edit_Date(value);
    }
    // An erased date is stored as eight blanks, which entry_shown_date takes as blank: a today
    // field gets today's date at the next draw.
    if (!Has_Text(value)) value = std::string(8, ' ');
}

void entry_edit(int column, int row, std::string_view prompt, std::string_view spec,
                const Field_Spec& field, std::string& value) {
    const int start = column + static_cast<int>(prompt.size());
    switch (field.type) {
    case Field_Type::Text:
    case Field_Type::Upper_Text:
        Edit_Text_Field(field, value);
        if (!(Field_Options & Raw)) Pad_Right(value, field.width);
        break;
    case Field_Type::Validated:
        entry_validated(start, row, spec, field, value);
        break;
    case Field_Type::Date:
        entry_date(field, value);
        break;
    case Field_Type::Yes_No:
        Edit_Yes_No(value);
        Put_Text(start, row, Colour_Set.VidHigh, Left_Justify(value, 1));
        break;
    case Field_Type::Number:
        // The value is stored right-justified, so its leading blanks must go before the edit and
        // come back after it.
        Trim_Left(value);
        Edit_Number(value, field.picture, field.low, field.high);
        value = Right_Justify(value, field.width);
        break;
    default:
        break;
    }
}

}  // namespace

void Field_Entry(int number, int column, int row, std::string_view prompt, std::string_view spec,
                 std::string& value) {
    const Field_Spec field = Parse_Field_Spec(spec);
    // No field (single-key choices and pauses included): neither drawn nor edited.
    if (!Field_Has_Editor(field)) return;
    // This test comes before the comparison with number, so 0 can only mean drawing and a field
    // numbered 0 could never be edited.
    if (Field_Current == 0) {
        entry_draw(column, row, prompt, field, value);
        return;
    }
    if (Field_Current != number) return;

    const std::uint8_t options = Field_Options;
    const std::string old = value;
    Put_Text_Cursor(column, row, On_Background(Colour_Set.Normal), prompt);
    entry_edit(column, row, prompt, spec, field, value);
    Field_Options = options;
    // The exact texts are compared, so a difference in padding counts as a change, but two blank
    // texts of different length do not. The flag is only raised here, so it gathers changes over
    // several fields until it is cleared.
    if ((Has_Text(old) || Has_Text(value)) && old != value) Field_Changed = 1;
}
