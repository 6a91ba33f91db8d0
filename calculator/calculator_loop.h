// The calculator's key loop.
#pragma once

#include <cstdint>

#include "screen/output.h"

// The key loop, until Esc; saved is the screen under the picture.
void Calculator_Loop(const Screen_Copy& saved, std::uint16_t cursor_shape);
