// The process-wide state of the field library.
#pragma once

#include <cstdint>
#include <string>

// Field_Options bits.
enum Field_Option : std::uint8_t {
    Raw = 1,           // trailing blanks stay, Tab is a character, any key is taken
    Auto_Exit = 2,     // a character typed into the last position ends the edit
    Clear_First = 4,   // a first typed character replaces the whole value
    Upper_Case = 8,    // typed letters are stored in upper case
};

extern std::uint8_t Field_Options;
// Last screen column a field may occupy; 0 for none (the row's end).
extern std::int16_t Field_Right_Margin;
// While nonzero, Edit_Field reads a key every cycle; only a hook changes it.
extern std::int16_t Field_Read_Key;

// Called once per key cycle with the value, &Field_Read_Key and the cursor's
// place in the window; 0 makes the editor skip the key in Last_Key.
using Edit_Field_Hook_Routine = std::int16_t (*)(std::string& value, std::int16_t* read_key,
                                                 std::int16_t cursor_offset);
// Bound once by a program's main; null means the library default (returns 1).
extern Edit_Field_Hook_Routine Edit_Field_Hook;

// The form field being edited; 0 draws every field.
extern std::int16_t Field_Current;
// Set when an editing pass changed a value; never cleared by the library.
extern std::uint8_t Field_Changed;

// Every field global back to its program-start value.
void Reset_Fields();
