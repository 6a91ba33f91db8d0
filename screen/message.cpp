// The message line, row 25.
#include "screen/colours.h"
#include "screen/output.h"
#include "screen/text.h"
#include "screen/timing.h"
#include "screen/system.h"

void Show_Message(std::string_view text) {
    if (text.empty()) Put_Text(1, 25, Colour_Set.Normal, std::string(80, ' '));
    else Put_Text(1, 25, Colour_Set.Reverse, Center_Text(text, 80));
}

void Error_Message(std::string_view text) {
    Show_Message(text);
    Beep_Low();
}

void Notice_Message(std::string_view text) {
    Show_Message(text);
    Beep_High();
}

void Fatal_Message(std::string_view text) {
    Show_Message(text);
    // The last words hold the eye, and the shell's prompt comes after them.
    Set_Focus(80, 25);
    Siren();
    Exit_Program(0);
}

// The two halves move in from the screen edges and meet in the middle.
void Slide_Message(std::string_view text) {
    if (text.empty()) {
        Show_Message(text);
        return;
    }
    std::string line = Center_Text(text, 80);
    for (int n = 40; n >= 1; --n) {
        Put_Text(n + 40, 25, Colour_Set.Reverse, Sub_String(line, 41, 41 - n));
        Put_Text(1, 25, Colour_Set.Reverse, Sub_String(line, n, 41 - n));
        Delay_Ms(18);
    }
}
