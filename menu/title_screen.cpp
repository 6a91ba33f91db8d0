/*
 * Paints the backdrop, the title lines and the key hints, and maps a click on the hint row back to
 * a key. Title_Screen and Hint_Row_Key walk the same labels with the same lead and gap, so text
 * and click areas stay in step when a label changes.
 */
#include "menu/title_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/text.h"

namespace {

struct Hint_Label {
    std::string_view Text;
    std::int16_t Key;
};

// The key hint on row 24, left to right, and the key a click on each acts as.
constexpr std::array<Hint_Label, 5> Hint_Labels = {{
    {"<UP>", Key_Up}, {"<DOWN>", Key_Down}, {"<Enter> Select", Key_Enter},
    {"<Esc> Exit", Key_Esc}, {"<F2> Calc", Key_F2},
}};
constexpr int Hint_Row = 24;
// The row fills 80 columns: 15 + 43 for the labels + 4 gaps of 2 + 14. A label of another length
// needs another tail.
constexpr int Hint_Lead = 15, Hint_Gap = 2, Hint_Tail = 14;

}  // namespace

void Title_Screen() {
    Fill_Pattern(1, 1, 80, 24, Colour_Set.Normal, "\xB1");
    Put_Text(1, 1, Colour_Set.Reverse, Center_Text("Quarlan System Menu Utility V1.0", 80));
    Put_Text(1, 2, Colour_Set.VidHigh,
             Center_Text("Copyright (c) 2026 Quarlan.  All Rights Reserved.", 80));
    const auto filler = [](int count) { return std::string(static_cast<std::size_t>(count), '\xCD'); };
    std::string hint = filler(Hint_Lead);
    for (const Hint_Label& label : Hint_Labels) {
        if (&label != &Hint_Labels.front()) hint += filler(Hint_Gap);
        hint += label.Text;
    }
    hint += filler(Hint_Tail);
    Put_Highlighted(1, Hint_Row, Colour_Set.Normal, Colour_Set.VidHigh, hint);
}

std::int16_t Hint_Row_Key(int column, int row) {
    if (row != Hint_Row) return 0;
    // Columns count from 1: "<UP>" covers 16 to 19 and "<DOWN>" 22 to 27; the gap between them
    // gives 0.
    int first = Hint_Lead + 1;
    for (const Hint_Label& label : Hint_Labels) {
        const int last = first + static_cast<int>(label.Text.size()) - 1;
        if (column >= first && column <= last) return label.Key;
        first = last + 1 + Hint_Gap;
    }
    return 0;
}
