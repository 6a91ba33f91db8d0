// The calculator's display window.
#pragma once

#include <cstdint>

#include "calculator/number_text.h"

// The display window, row +9: the number at column +8 in VidHigh; on
// overflow "E" at column +7, 0, and the error state set.
void Show_Display(Calculator_Number value, std::int16_t decimals, std::uint8_t& error_state);
