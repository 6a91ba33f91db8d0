// The critical-error pop-up: the error, three choices and a highlight on
// row 25, chosen with Enter. It leaves the screen, the cursor shape and
// Last_Key as it found them.
#include "screen/critical.h"

#include <array>
#include <string_view>

#include "pc/pc.h"
#include "screen/colours.h"
#include "screen/generation.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/timing.h"

std::uint8_t Printing = 0;
std::uint8_t Print_Abort = 0;

namespace {

constexpr std::array<std::string_view, 13> Critical_Texts = {
    "Diskette is write-protected:", "Unknown unit:", "Drive not ready:", "Unknown command:",
    "Data Error (CRC):", "Bad request structure length:", "Seek error:", "Unknown media type:",
    "Sector not found:", "Printer off-line:", "Write fault:", "Read fault:", "General failure:",
};
static_assert(Critical_Texts[pc::kPrinterOffLine] == "Printer off-line:", "the printer's code names its text");
// Codes beyond the table get the last, most general text.
constexpr int Critical_Fallback_Code = 12;

constexpr std::array<std::string_view, 3> Critical_Choices = {"Try again", "Exit to DOS", "Ignore error"};
constexpr std::string_view Critical_Stop_Print = "Stop Print";

constexpr int critical_column(int choice) { return 39 + 15 * choice; }

// The choice the key moves the highlight to; the same one for any other key.
int critical_move(std::int16_t key, int choice, bool setup) {
    switch (key) {
    case Key_Right: return choice < 2 ? choice + 1 : choice;
    case Key_Left: return choice > 0 ? choice - 1 : choice;
    case 'T': case 't': return 0;
    default: break;
    }
    if (setup) {
        if (key == 'Q' || key == 'q') return 1;
        if (key == 'C' || key == 'c') return 2;
    } else {
        if (key == 'E' || key == 'e' || key == 'S' || key == 's') return 1;
        if (key == 'I' || key == 'i') return 2;
    }
    return choice;
}

// The choice under a left press, -1 for none.
int critical_choice_at(const Mouse_Event& event, const auto& choice_text) {
    if (event.Action != Mouse_Action::Press || event.Button != 0 || event.Row != 25) return -1;
    for (int choice = 0; choice < 3; ++choice) {
        const int first = critical_column(choice);
        if (event.Column >= first && event.Column < first + static_cast<int>(choice_text(choice).size()))
            return choice;
    }
    return -1;
}

// The pop-up on row 25 until Enter; the choice made.
int critical_choose(int code, bool printer, bool setup) {
    auto choice_text = [printer](int choice) {
        return printer && choice == 1 ? Critical_Stop_Print : Critical_Choices[static_cast<std::size_t>(choice)];
    };
    const int shown = code >= 0 && code < static_cast<int>(Critical_Texts.size()) ? code : Critical_Fallback_Code;
    // Before the drawing: a click made while the prompt beeps is made on it,
    // one made before it showed is not.
    Mouse_Wanted mouse;
    Show_Message("");
    Put_Text(1, 25, Colour_Set.VidHigh, Critical_Texts[static_cast<std::size_t>(shown)]);
    for (int choice = 0; choice < 3; ++choice)
        Put_Text(critical_column(choice), 25, Colour_Set.VidHigh, choice_text(choice));
    for (int i = 0; i < 6; ++i) {
        Beep_Low();
        Beep_High();
    }
    int choice = 0;
    int clicked = -1;   // the choice the last click highlighted
    for (;;) {
        Put_Text(critical_column(choice), 25, Colour_Set.Reverse, choice_text(choice));
        Set_Focus(critical_column(choice), 25);
        // The menu program's handler reads the keyboard itself: no clock and
        // no blanker run over the pop-up.
        if (setup) Get_Key();
        else Last_Key = Read_Key();
        Put_Text(critical_column(choice), 25, Colour_Set.VidHigh, choice_text(choice));
        if (Last_Key == Key_Mouse) {
            // A second click on the choice a click highlighted answers, as Enter.
            const int hit = critical_choice_at(Last_Mouse, choice_text);
            if (hit >= 0 && hit == clicked) return hit;
            if (hit >= 0) choice = clicked = hit;
            continue;
        }
        clicked = -1;
        if (Last_Key == Key_Enter) return choice;
        choice = critical_move(Last_Key, choice, setup);
    }
}

}  // namespace

void Install_Critical_Handler() { pc::set_critical_handler(Critical_Error_Handler); }

Critical_Answer Critical_Error_Handler(int code) {
    const bool setup = Setup_Generation();
    // The video setup program does not print.
    const bool printer = !setup && Printing != 0;
    if (printer) code = pc::kPrinterOffLine;
    Screen_Copy screen;
    std::array<std::uint8_t, 160> row;
    if (setup) Save_Screen(screen);
    else Save_Area(1, 25, 80, 1, row);
    const std::uint16_t shape = Hide_Cursor();
    const Focus_Kept focus;
    const std::int16_t key = Last_Key;

    const int choice = critical_choose(code, printer, setup);

    Set_Cursor_Shape(shape);
    Last_Key = key;
    if (setup) Restore_Screen(screen);
    else Restore_Area(1, 25, 80, 1, row);
    if (choice == 0) return Critical_Answer::Retry;
    if (choice == 2) return printer ? Critical_Answer::Fail : Critical_Answer::Ignore;
    if (!printer) return Critical_Answer::End_Program;
    Print_Abort = 1;
    return Critical_Answer::Fail;
}
