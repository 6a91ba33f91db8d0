// Finding what a click aims at on the scripted screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pc/scripted/scripted.h"

struct Screen_Cell {
    int Column = 0, Row = 0;   // 1-based; 0 when not found
};

// The first cell of the first place the screen shows these bytes.
inline Screen_Cell Find_On_Screen(std::string_view bytes) {
    for (int row = 1; row <= 25; ++row) {
        const std::string line = pc::scripted::row_bytes(row);
        if (const std::size_t at = line.find(bytes); at != std::string::npos)
            return {static_cast<int>(at) + 1, row};
    }
    ADD_FAILURE() << "not on the screen: " << bytes << "\n" << pc::scripted::render();
    return {};
}
