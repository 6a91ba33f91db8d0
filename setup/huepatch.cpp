#include "setup/huepatch.h"

#include <string>

#include "fields/field_entry.h"
#include "fields/field_globals.h"
#include "screen/colours.h"
#include "screen/critical.h"
#include "screen/generation.h"
#include "screen/keyboard.h"
#include "screen/load_video_file.h"
#include "screen/output.h"
#include "screen/reset.h"
#include "screen/system.h"
#include "screen/timing.h"
#include "setup/attribute_editor.h"
#include "setup/video_file.h"

namespace {

void huepatch_reset() {
    Reset_Screen_Library(Generation::Setup_Program);
    Reset_Fields();
    Reset_Video_File();
}

// Enter and Esc both take the answer the field shows.
void huepatch_ask_snow() {
    std::string answer = File_Image[13] != 0 ? "Y" : "N";
    Ask_Field(3, 24, Colour_Set.Normal, "Snow Checking (Y - On, N - Off) : ", "A1,YyNn", answer);
    Colour_Set.Snow_Checking = !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y') ? 1 : 0;
}

}  // namespace

int Huepatch_Main(int argc, const char* const* argv, const Huepatch_Start& start) {
    // Before the terminal is taken over, so it reads the same in any
    // terminal, at any size, and without one.
    if (argc != 2) {
        (start.Write_Plain ? start.Write_Plain : Write_Stdout)(Missing_Video_File_Text);
        return Huepatch_Usage_Status;
    }
    if (start.Start_Pc) start.Start_Pc();
    huepatch_reset();
    Calibrate_Delay();
    Install_Critical_Handler();
    // The whole name: a cut one would write a different file.
    const std::string name = argv[1];
    Load_Video_File("");
    Detected_Snow = Colour_Set.Snow_Checking;
    Load_Video_File(name);
    Colour_Set.Snow_Checking = Detected_Snow;
    Show_Message("");
    const std::uint16_t shape = Hide_Cursor();
    Read_Video_File(name);
    Colour_Set.Snow_Checking = Detected_Snow;
    Attribute_Editor(name);
    huepatch_ask_snow();
    Write_Video_File(name);
    Clear_Area(0x07, 1, 1, 80, 25);
    Set_Cursor_Shape(shape);
    return 0;
}
