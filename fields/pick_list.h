// A pop-up list of one-line choices under a title box, walked with the
// arrow, page and letter keys.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The most choice rows the list box shows; longer lists scroll.
constexpr int Pick_List_Rows = 18;

// A click outside the list acts as the key this gives (0: none); the menu
// program binds it to its key hint row.
extern std::int16_t (*Pick_Click_Hook)(int column, int row);

// choices: the choice texts joined by "~". line_number selects the highlight
// on entry and holds it on return. False when the list ended with Esc; the
// ending key is in Last_Key.
bool Pick_List(std::int16_t& line_number, int style, std::string_view title,
               std::string_view choices, std::uint8_t window_colour);
// The same with the choices given one by one, so that a choice may hold "~".
// Only the first 32767 choices are shown: the line number is 16 bits.
bool Pick_Choices(std::int16_t& line_number, int style, std::string_view title,
                  std::span<const std::string_view> choices, std::uint8_t window_colour);
