#include <string>

#include "menu/zorbel.h"
#include "screen/colours.h"
#include "screen/output.h"
#include "screen/text.h"

void Title_Screen() {
    Fill_Pattern(1, 1, 80, 24, Colour_Set.Normal, "\xB1");
    Put_Text(1, 1, Colour_Set.Reverse, Center_Text("Quarlan System Menu Utility V1.0", 80));
    Put_Text(1, 2, Colour_Set.VidHigh,
             Center_Text("Copyright (c) 2026 Quarlan.  All Rights Reserved.", 80));
    const auto filler = [](int count) { return std::string(static_cast<std::size_t>(count), '\xCD'); };
    const std::string hint = filler(15) + "<UP>" + filler(2) + "<DOWN>" + filler(2) + "<Enter> Select" +
                             filler(2) + "<Esc> Exit" + filler(2) + "<F2> Calc" + filler(14);
    Put_Highlighted(1, 24, Colour_Set.Normal, Colour_Set.VidHigh, hint);
}
