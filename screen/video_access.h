// Inside the library: one cell store with the snow wait, dropped when it
// would fall outside video memory.
#pragma once

#include <cstddef>
#include <cstdint>

void Video_Store_Cell(std::ptrdiff_t offset, std::uint8_t character, std::uint8_t attribute);
