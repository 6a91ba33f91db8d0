// The tape window: rows +1 to +7, columns +6 to +26 of the picture.
#include <string>

#include "calculator/picture.h"
#include "calculator/tape.h"
#include "screen/colours.h"
#include "screen/output.h"
#include "screen/text.h"

void Show_Tape(const Tape_Line* anchor) {
    const Tape_Line* line = anchor ? anchor->Previous : nullptr;
    for (int row = 7; row >= 1; --row) {
        // Where the tape has no line the shaded paper shows.
        const std::string text = line ? Left_Justify(line->Text, Tape_Text_Width)
                                      : std::string(Tape_Text_Width, '\xB1');
        Put_Text(Calculator_Column + 6, Calculator_Row + row, Colour_Set.Normal, text);
        if (line) line = line->Previous;
    }
}
