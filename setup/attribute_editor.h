// The attribute editor: the video setup program's one screen.
#pragma once

#include <cstdint>
#include <string_view>

enum class Colour_Mode { Foreground, Background };

// Draws the screen in the colours being edited and steps them with the
// keys until Esc; the colour set is changed in place.
void Attribute_Editor(std::string_view file_name);
// One key for the item under the pointer: column is the item's marker
// column less two, the pointer goes one to its left.
void Edit_Attribute(int column, int row, std::uint8_t& attribute, Colour_Mode mode,
                    std::int16_t& selector);
// "[ High   ]" when the attribute's bright bit is set, then the sample.
void High_Marker(int column, int row, std::uint8_t attribute, std::string_view sample);
// "[ Blink  ]" when the attribute's blink bit is set, then the sample.
void Blink_Marker(int column, int row, std::uint8_t attribute, std::string_view sample);
