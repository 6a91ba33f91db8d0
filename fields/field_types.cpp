/*
 * Decides which field types are edited in place and runs the text and yes/no fields through
 * Edit_Field.
 */
#include "fields/field_types.h"

#include "fields/edit_field.h"
#include "fields/field_chars.h"

bool Field_Has_Editor(const Field_Spec& field) {
    return field.type != Field_Type::None && field.type != Field_Type::Choice &&
           field.type != Field_Type::Pause;
}

void Edit_Text_Field(const Field_Spec& field, std::string& value) {
    if (field.type == Field_Type::Upper_Text) Field_Options |= Upper_Case;
    Edit_Field(field.width, field.allowed, value);
}

void Edit_Yes_No(std::string& value) {
    Edit_Field(1, "YyNn", value);
    // An emptied value stays empty, as front() needs a character.
    if (!value.empty()) value.front() = Field_Upper(value.front());
}
