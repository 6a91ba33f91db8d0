#include "fields/field_types.h"

#include "fields/edit_field.h"

char Field_Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

char Field_Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

char Field_Upper_At(std::string_view text, std::size_t i) {
    return i < text.size() ? Field_Upper(text[i]) : '\0';
}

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
    if (!value.empty()) value.front() = Field_Upper(value.front());
}
