// The picture: a double-lined case with a keypad, a display window and a
// paper tape rising out of its body.
#include <array>
#include <string_view>

#include "calculator/calculator_mode.h"
#include "calculator/date_mode.h"
#include "calculator/picture.h"
#include "calculator/tape.h"
#include "screen/colours.h"
#include "screen/output.h"

// The frame is 30 characters wide and 22 rows high, so from this corner it covers columns 50 to 79
// and rows 1 to 22. Show_Tape, Show_Display, Flash_Key and Numeric_Click add their own offsets to
// the same corner.
std::int16_t Calculator_Column = 50;
std::int16_t Calculator_Row = 1;
// Nonzero lets Flash_Key sound its tone; the B key toggles it between 1 and 0.
std::uint8_t Key_Click = 1;

namespace {

// Rows +0 to +4 stand at column +5; the rest at column +0.
constexpr std::array<std::string_view, 22> Frame_Rows = {
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF",  // ┌─────────────────────┐
    "\xB3\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB3",  // │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│
    "\xB3\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB3",
    "\xB3\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB3",
    "\xB3\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB3",
    "\xC9\xCD\xCD\xCD\xCD\xB3\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB3\xCD\xBB",  // ╔════│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│═╗
    "\xBA    \xB3\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB3 \xBA",  // ║    │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│ ║
    "\xBA    \xB3\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB3 \xBA",
    "\xBA    \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB \xBA",  // ║    ╔═════════════════════╗ ║
    "\xBA    \xBA                     \xBA \xBA",                                                // ║    ║                     ║ ║
    "\xBA    \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC \xBA",  // ║    ╚═════════════════════╝ ║
    "\xBA                            \xBA",                                                      // ║                            ║
    "\xBA \xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF \xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC2\xC4\xC4\xBF \xBA",  // ║ ┌───┬───┬───┐ ┌───┬───┬──┐ ║
    "\xBA \xB3 7 \xB3 8 \xB3 9 \xB3 \xB3 * \xB3 / \xB3 +\xB3X\xBA",                              // ║ │ 7 │ 8 │ 9 │ │ * │ / │ +│X║
    "\xBA \xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4 \xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC5\xC4\xC4\xB4" "d\xBA",  // ║ ├───┼───┼───┤ ├───┼───┼──┤d║
    "\xBA \xB3 4 \xB3 5 \xB3 6 \xB3 \xB3 - \xB3 % \xB3 -\xB3" "a\xBA",                           // ║ │ 4 │ 5 │ 6 │ │ - │ % │ -│a║
    "\xBA \xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4 \xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC5\xC4\xC4\xB4t\xBA",  // ║ ├───┼───┼───┤ ├───┼───┼──┤t║
    "\xBA \xB3 1 \xB3 2 \xB3 3 \xB3 \xB3   \xB3   \xB3 R\xB3" "e\xBA",                           // ║ │ 1 │ 2 │ 3 │ │   │   │ R│e║
    "\xBA \xC3\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4 \xB3 + \xC3\xC4\xC4\xC4\xC5\xC4\xC4\xB4 \xBA",  // ║ ├───┴───┼───┤ │ + ├───┼──┤ ║
    "\xBA \xB3   0   \xB3 . \xB3 \xB3   \xB3 = \xB3 C\xB3 \xBA",                                  // ║ │   0   │ . │ │   │ = │ C│ ║
    "\xBA \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xD9 \xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC1\xC4\xC4\xD9 \xBA",  // ║ └───────┴───┘ └───┴───┴──┘ ║
    "\xC8\xCD" "Esc - Exit\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",  // ╚═Esc - Exit═════════════════╝
};

// The corner is read at each call, so a move needs only a new corner and a redraw.
void picture_put(int column, int row, std::uint8_t attribute, std::string_view text) {
    Put_Text(Calculator_Column + column, Calculator_Row + row, attribute, text);
}

// The hot letters of the keys the user types, and the rest of their words.
// The word row goes first: its blanks lie under the letters C, E and F.
void picture_numeric_labels() {
    const std::uint8_t high = Colour_Set.VidHigh;
    Show_Click_Label();
    // The letters run down beside the hot ones: p at row +6 makes Bp, then Up at +8, Dn at +9 and
    // the r of Print at +11.
    Put_Vertical(Calculator_Column + 3, Calculator_Row + 6, Colour_Set.Normal, "p pn r");
    // The digits fill columns +18 to +27, and Numeric_Click turns a column there back into a
    // digit: +18 gives 9, +27 gives 0. Moving them means moving its click area too.
    picture_put(4, 11, Colour_Set.Normal, "int   a c     9876543210");
    picture_put(2, 8, high, "U");
    picture_put(2, 9, high, "D");
    picture_put(2, 11, high, "P");
    picture_put(9, 11, high, "C");
    picture_put(13, 11, high, "E");
    picture_put(17, 11, high, "F");
    // Each M fills the blank left in the frame before +, -, R and C, giving M+, M-, MR and MC.
    for (int row : {13, 15, 17, 19}) picture_put(25, row, high, "M");
    picture_put(22, 17, high, "S");
    // The frame already holds this X in Normal; here it is only brightened, above the word date.
    picture_put(28, 13, high, "X");
}

}  // namespace

// Writes one cell only, so the B key can update the label without redrawing the picture and losing
// the tape and number.
void Show_Click_Label() {
    picture_put(2, 6, Key_Click ? Colour_Set.Reverse : Colour_Set.VidHigh, "B");
}

// Neither the tape's lines nor the display's number: the calculator draws
// those itself after the picture.
void Draw_Calculator() {
    // The first five rows are the paper above the case, 23 wide from +5 to +27, so their sides
    // meet the paper's edges in row +5. Nothing is written beside them, and the screen underneath
    // stays visible there.
    for (std::size_t row = 0; row < Frame_Rows.size(); ++row)
        picture_put(row < 5 ? 5 : 0, static_cast<int>(row), Colour_Set.Normal, Frame_Rows[row]);
    // Labels come after the frame because they fill its blanks.
    if (Numeric_Mode)
        picture_numeric_labels();
    else
        Draw_Date_Picture();
}

// The new corner must be set before drawing, since both drawing calls read it. The display window
// is left blank, so the number has to be shown again afterwards.
void Move_Calculator(int column, int row, const Screen_Copy& saved, const Tape_Line* anchor) {
    Calculator_Column = static_cast<std::int16_t>(column);
    Calculator_Row = static_cast<std::int16_t>(row);
    // Wipes the picture at its old place; any later, it would wipe the new one as well.
    Restore_Screen(saved);
    Draw_Calculator();
    // Last, because the frame has just covered the tape window with shading.
    Show_Tape(anchor);
}
