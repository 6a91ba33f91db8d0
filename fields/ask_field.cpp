#include <string>

#include "dates/dates.h"
#include "fields/date_field.h"
#include "fields/field_entry.h"
#include "fields/field_chars.h"
#include "fields/field_spec.h"
#include "fields/field_types.h"
#include "fields/number_field.h"
#include "screen/colours.h"
#include "screen/generation.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/text.h"
#include "screen/timing.h"

namespace {

bool ask_done() { return Last_Key == Key_Enter || Last_Key == Key_Esc; }

// Tab, the arrows and the other keys that end an editor never end a question.
template <class Edit>
void ask_repeat(Edit edit) {
    edit();
    while (!ask_done()) {
        Error_Message("Bad key pressed");
        edit();
    }
}

// One key from the field's keys, Enter or Esc. Typed letters are compared in
// upper case; extended keys count as character 0, which is never a choice.
void ask_choice(int column, int row, std::uint8_t attribute, std::string_view prompt,
                const Field_Spec& field, std::string& value) {
    Put_Text_Cursor(column, row, attribute, prompt);
    const int at = Cursor_Column();
    const int at_row = Cursor_Row();
    Put_Text(at, at_row, Colour_Set.Reverse, Left_Justify(value, 1));
    char choice = '\0';
    for (;;) {
        const std::int16_t key = Get_Key();
        choice = key < 0 ? '\0' : Field_Upper(static_cast<char>(key));
        if (ask_done()) break;
        if (choice != '\0' && field.allowed.find(choice) != std::string::npos) break;
        // A C text: an extended key's character 0 ends the message there.
        std::string message = std::string("Invalid input '") + choice + "' only '" + field.allowed + "' allowed";
        Error_Message(message.c_str());
    }
    const bool chosen = !ask_done();
    if (Last_Key != Key_Esc) Last_Key = Key_Enter;
    // Enter and Esc leave their control code, which the final trim removes.
    value = std::string(1, choice);
    if (chosen || Setup_Generation()) {
        Put_Text(at, at_row, Colour_Set.VidHigh, value);
        Delay_Ms(250);
    }
}

void ask_pause(int column, int row, std::uint8_t attribute, std::string_view prompt) {
    Put_Text_Cursor(column, row, attribute, prompt);
    Get_Key();
}

// The video setup program's form: one pass, the prompt in the caller's
// attribute before every edit, no padding and no final trim.
void ask_setup_edit(int column, int row, std::uint8_t attribute, std::string_view prompt,
                    const Field_Spec& field, std::string& value) {
    const std::uint8_t options = Field_Options;
    if (field.type == Field_Type::Date && field.year_first) value = YMD_To_Date(value);
    ask_repeat([&] {
        Put_Text_Cursor(column, row, attribute, prompt);
        switch (field.type) {
        case Field_Type::Date:
            Edit_Date(value);
            break;
        case Field_Type::Yes_No:
            Edit_Yes_No(value);
            break;
        case Field_Type::Number:
            Edit_Number(value, field.picture, field.low, field.high);
            break;
        default:
            Edit_Text_Field(field, value);
            break;
        }
    });
    if (field.type == Field_Type::Date && field.year_first) value = Date_To_YMD(value);
    Field_Options = options;
}

// Choices and pauses are asked here; every other type goes to edit.
template <class Edit>
void ask_by_type(int column, int row, std::uint8_t attribute, std::string_view prompt,
                 const Field_Spec& field, std::string& value, Edit edit) {
    switch (field.type) {
    case Field_Type::Choice:
        ask_choice(column, row, attribute, prompt, field, value);
        break;
    case Field_Type::Pause:
        ask_pause(column, row, attribute, prompt);
        break;
    default:
        edit();
        break;
    }
}

}  // namespace

void Ask_Field(int column, int row, std::uint8_t attribute, std::string_view prompt,
               std::string_view spec, std::string& value) {
    // A field is typed: a click never ends or changes it.
    Mouse_Wanted no_clicks(false);
    const Field_Spec field = Parse_Field_Spec(spec);
    if (field.type == Field_Type::None) {
        // Nothing to ask: abandoned at once, the value as it came.
        Last_Key = Key_Esc;
        return;
    }
    if (Setup_Generation()) {
        ask_by_type(column, row, attribute, prompt, field, value,
                    [&] { ask_setup_edit(column, row, attribute, prompt, field, value); });
        return;
    }
    const std::uint8_t options = Field_Options;
    const std::int16_t current = Field_Current;
    const std::uint8_t background = Colour_Set.Current_Background;
    const std::uint8_t normal = Colour_Set.Normal;
    // On_Background(Normal) then gives back the caller's attribute.
    Colour_Set.Normal = attribute;
    Colour_Set.Current_Background = attribute & 0x70;
    Field_Current = 1;

    ask_by_type(column, row, attribute, prompt, field, value, [&] {
        ask_repeat([&] { Field_Entry(1, column, row, prompt, spec, value); });
    });
    Trim_Right(value);

    Field_Current = current;
    Colour_Set.Current_Background = background;
    Colour_Set.Normal = normal;
    Field_Options = options;
}
