/*
 * Holds the settings and state that the field editors share, and resets them.
 */
#include "fields/field_globals.h"

#include "fields/pick_list.h"

std::uint8_t Field_Options = 0;
std::int16_t Field_Right_Margin = 0;
std::int16_t Field_Read_Key = 1;
Edit_Field_Hook_Routine Edit_Field_Hook = nullptr;
std::int16_t Field_Current = 0;
std::uint8_t Field_Changed = 0;

// Repeats the starting values above, so a new default must be entered in both places.
void Reset_Fields() {
    Field_Options = 0;
    Field_Right_Margin = 0;
    Field_Read_Key = 1;
    Edit_Field_Hook = nullptr;
    Field_Current = 0;
    Field_Changed = 0;
    Pick_Click_Hook = nullptr;
}
