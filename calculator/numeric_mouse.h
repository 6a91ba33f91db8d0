// Numeric mode under the mouse: clicks on the picture stand for keys.
#pragma once

#include <cstdint>

#include "screen/keyboard.h"

// The keys a mouse event on the picture stands for, in the order typed.
struct Clicked_Keys {
    std::int16_t Keys[2];
    int Count = 0;
};
Clicked_Keys Numeric_Click(const Mouse_Event& event);
// The next key of numeric mode, typed or clicked; second: the key after M
// or F, which a click on a word such as M+ gives as its last letter.
std::int16_t Numeric_Read_Key(bool second = false);
// Keys a click left waiting go, at each opening.
void Forget_Clicked_Keys();
