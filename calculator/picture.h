// The calculator's picture and the flash of a pressed key. Positions inside
// the picture are offsets from its top-left corner.
#pragma once

#include <cstdint>

#include "calculator/tape.h"
#include "screen/output.h"

extern std::int16_t Calculator_Column;   // left column of the picture
extern std::int16_t Calculator_Row;      // top row of the picture
extern std::uint8_t Key_Click;           // a click with each pictured key press

// The picture at its corner: the case with the numeric labels, or with the
// date-mode rows in date mode; neither the tape's lines nor the display's
// number.
void Draw_Calculator();
// Sets the corner, puts back the screen under the old picture, draws the
// picture and the tape for the anchor.
void Move_Calculator(int column, int row, const Screen_Copy& saved, const Tape_Line* anchor);
// A key of the pictured keypad flashes in Reverse for 50 ms, with a click
// while Key_Click is on; other keys show nothing.
void Flash_Key(std::int16_t key);

// The "B" label: Reverse while the click is on, VidHigh while off.
void Show_Click_Label();
