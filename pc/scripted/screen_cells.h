// The scripted screen as one string, to tell whether anything on it changed.
#pragma once

#include <string>

#include "pc/scripted/scripted.h"

namespace pc::scripted {

// Every cell of the screen, its character then its attribute, row by row.
inline std::string screen_cells() {
    std::string cells;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            cells += static_cast<char>(char_at(column, row));
            cells += static_cast<char>(attr_at(column, row));
        }
    return cells;
}

}  // namespace pc::scripted
