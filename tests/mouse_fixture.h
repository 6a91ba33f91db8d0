// Finding what a click aims at on the scripted screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pc/scripted/scripted.h"
#include "pc/scripted/screen_cells.h"

// What every mouse test pushes and shows.
using pc::MouseAction;
using pc::scripted::push_click;
using pc::scripted::push_key;
using pc::scripted::push_mouse;
using pc::scripted::render;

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

// Clicks ({column, row}) and keys ({key}) in the order given.
inline void Push_Clicks_And_Keys(const std::vector<std::vector<int>>& events) {
    for (const std::vector<int>& e : events) {
        if (e.size() == 2) pc::scripted::push_click(e[0], e[1]);
        else pc::scripted::push_key(e[0]);
    }
}

