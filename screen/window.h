// Framed windows with shadows and aligned titles.
#pragma once

#include <cstdint>
#include <string_view>

// style 0..5 draws that box style, -1..-5 style 1..5 with a shadow.
// colours: frame letter, title letter (H, N, R), optional alignment L/R.
void Draw_Window(int column, int row, int width, int height, int style,
                 std::string_view colours, std::string_view title, std::uint8_t fill);
