// terminal_probe: draws a known screen through the library on the real
// terminal and shows the code of every key it reads.
#include <optional>
#include <string>

#include "harness/probe.h"
#include "pc/terminal/terminal.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/load_video_file.h"
#include "screen/output.h"
#include "screen/system.h"
#include "screen/window.h"

namespace {

// Bytes run 32 to a row, so byte 130 lands 2 columns and 4 rows from the glyph origin. The tests
// compute the same positions to find a cell, so a change of layout must be made in both.
void probe_draw() {
    Clear_Screen();
    for (int b = 0; b < 256; ++b)
        Put_Text(probe::kGlyphColumn + b % 32, probe::kGlyphRow + b / 32, 0x07,
                 std::string(1, static_cast<char>(b)));
    // The low half of the attribute picks the column and the high half the row: 1Fh stands at
    // column offset 15, row offset 1.
    for (int a = 0; a < 256; ++a)
        Put_Text(probe::kAttributeColumn + a % 16, probe::kAttributeRow + a / 16,
                 static_cast<std::uint8_t>(a), std::string(1, probe::kAttributeChar));
    Draw_Window(probe::kWindowColumn, probe::kWindowRow, probe::kWindowWidth, probe::kWindowHeight, -2,
                "NR", "Keys", Colour_Set.Normal);
    Put_Text(probe::kToggleColumn, probe::kToggleRow, Colour_Set.Normal, "toggle line 16ch");
    Show_Message(probe::kMessage);
}

}  // namespace

int main() {
    pc::terminal::start();
    // No Calibrate_Delay: the probe never pauses, and its start-up is measured.
    Load_Video_File("");
    probe_draw();
    // The standard output test looks for its text in this row.
    Set_Cursor(probe::kCodeColumn, probe::kCodeRow + 2);
    bool toggled = false;
    std::uint16_t shape = 0;
    bool hidden = false;
    int count = 0;
    // Holds an object exactly while mouse events are wanted: emplace() begins the request, reset()
    // ends it.
    std::optional<Mouse_Wanted> mouse;
    for (;;) {
        int key = Get_Key();
        if (key == probe::kExitKey) Exit_Program(probe::kExitStatus);
        if (key == probe::kToggleKey) {
            toggled = !toggled;
            Set_Area_Attribute(toggled ? Colour_Set.Reverse : Colour_Set.Normal, probe::kToggleColumn,
                               probe::kToggleRow, probe::kToggleWidth, 1);
            // Skipping the rest keeps command keys out of the code and count lines.
            continue;
        }
        // shape means something only while hidden is true: Hide_Cursor gives the value that the
        // next press hands back.
        if (key == probe::kCursorKey) {
            if (hidden) Set_Cursor_Shape(shape);
            else shape = Hide_Cursor();
            hidden = !hidden;
            continue;
        }
        if (key == probe::kMouseKey) {
            if (mouse) mouse.reset();
            else mouse.emplace();
            continue;
        }
        // There is no continue here: a mouse event is also shown as a code and counted.
        if (key == Key_Mouse)
            Print_At(probe::kMouseColumn, probe::kMouseRow, Colour_Set.Normal, "Mouse: %3d %2d %d %d %d",
                     Last_Mouse.Column, Last_Mouse.Row, Last_Mouse.Button, static_cast<int>(Last_Mouse.Action),
                     Last_Mouse.Double ? 1 : 0);
        if (key == probe::kStdoutKey) {
            Write_Stdout(probe::kStdoutText);
            continue;
        }
        Print_At(probe::kCodeColumn, probe::kCodeRow, Colour_Set.Normal, "Code: %6d", key);
        // Tells two presses of the same key apart, as the code line alone would not change. The
        // first key shows 1.
        Print_At(probe::kCountColumn, probe::kCountRow, Colour_Set.Normal, "Count: %5d", ++count);
    }
}
