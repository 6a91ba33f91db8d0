// The field dispatcher and Ask_Field, the one-question entry point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fields/field_globals.h"

// Draws (Field_Current 0) or edits (Field_Current == number) one numbered
// form field: the prompt at (column, row), the value right behind it. After
// an editing pass Last_Key holds the key that ended the field.
void Field_Entry(int number, int column, int row, std::string_view prompt, std::string_view spec,
                 std::string& value);

// Asks for one value: the prompt in attribute at (column, row), the field
// by its field specification. Returns with Last_Key 13 or 27 (after a pause, the
// key pressed) and the value trimmed on the right.
void Ask_Field(int column, int row, std::uint8_t attribute, std::string_view prompt,
               std::string_view spec, std::string& value);
