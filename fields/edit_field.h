// The one-line field editor under every typed field.
#pragma once

#include <string>
#include <string_view>

#include "fields/field_globals.h"

// Edits value in a field of width characters starting at the cursor. An
// empty allowed takes any printable character. The ending key is left in
// Last_Key. The value never grows past width, nor past its own length when
// it came in longer.
void Edit_Field(int width, std::string_view allowed, std::string& value);

// The last screen column a field starting at column may use: the right
// margin when one is set, and never beyond the row's end.
int Field_Last_Column(int column);

// Inserts text into target so that it begins at the 1-based position; a
// position past the end appends, with no blanks added.
std::string& Insert_Text(std::string_view text, std::string& target, int position);
