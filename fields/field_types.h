// Pieces shared by the field dispatcher and the older Ask_Field.
#pragma once

#include <string>

#include "fields/field_spec.h"

// Types that have an editor (single-key choices and pauses are Ask_Field's).
bool Field_Has_Editor(const Field_Spec& field);

// Text or upper-case text: Edit_Field with the field's width and characters.
// Sets Upper_Case for the latter; the caller restores Field_Options.
void Edit_Text_Field(const Field_Spec& field, std::string& value);
// One of Y, y, N, n, stored in upper case.
void Edit_Yes_No(std::string& value);
