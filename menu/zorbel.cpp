/*
 * Runs the menu program from a fresh state to its exit status. Globals are reset and the screen
 * prepared before the arguments are looked at; then the menu file is read, loaded into the menu
 * tree and shown from its first entry. A file that cannot be read or loaded goes through one
 * refusal path, which prints a message, waits, and exits with the reason.
 */
#include "menu/zorbel.h"

#include <new>
#include <string>

#include "calculator/calculator.h"
#include "fields/field_globals.h"
#include "fields/pick_list.h"
#include "menu/failure.h"
#include "menu/history.h"
#include "menu/idle.h"
#include "menu/menu_tree.h"
#include "menu/message_wait.h"
#include "menu/show_menu.h"
#include "menu/title_screen.h"
#include "menu/usage.h"
#include "menu/video_file_folders.h"
#include "printer/printer.h"
#include "screen/critical.h"
#include "screen/generation.h"
#include "screen/keyboard.h"
#include "screen/load_video_file.h"
#include "screen/output.h"
#include "screen/reset.h"
#include "screen/system.h"
#include "screen/timing.h"

namespace {

// The hooks connect the screen and field libraries to this program's replay, clock and hint row.
// Clearing the noted menu file keeps an earlier run's name out of this run.
void zorbel_reset() {
    Reset_Screen_Library(Generation::Menu_Program);
    Reset_Fields();
    Pending_Key_Hook = Replay_Key;
    Idle_Hook = Idle_Clock;
    Pick_Click_Hook = Hint_Row_Key;
    Clear_Menu();
    Reset_History();
    Reset_Clock();
    Reset_Menu_Depth();
    Reset_Calculator();
    Reset_Printer();
    Note_Menu_File("");
}

// The message on standard output, then why on standard error (with the
// line of the file it is about, when there is one).
[[noreturn]] void zorbel_refuse_file(const std::string& message, bool with_usage, std::string_view why,
                                     int line = 0) {
    Write_Stdout(message);
    Wait_After_Message();
    if (with_usage) Show_Usage();
    Exit_After_Failure(why, line);
}

}  // namespace

int Zorbel_Main(int argc, const char* const* argv) {
    zorbel_reset();
    Calibrate_Delay();
    Load_Video_File("Zorbel.VID", Video_File_Folders());
    Install_Critical_Handler();
    Clear_Screen();
    History.fill(0);
    // argc counts the program name too, so one menu file means 2; with argc 4 the message reports
    // 3 arguments.
    if (argc != 2) {
        Show_Usage();
        Exit_After_Failure("usage: zorbel MENU-FILE (one menu file, " + std::to_string(argc - 1) + " arguments given)");
    }
    Note_Menu_File(argv[1]);
    const std::string name = Shown_Text(argv[1]);
    std::string bytes;
    const File_Result read = Read_Text_File(argv[1], bytes, Menu_File_Cap);
    // Tested ahead of the general failure because it has its own message and shows no usage text.
    if (read == File_Result::Too_Large)
        zorbel_refuse_file("Menu file " + name + " is larger than 4 MB.\n", false, "larger than 4 MB");
    if (read != File_Result::Ok)
        zorbel_refuse_file("Unable to open menu file " + name + ".\n", true,
                           std::string("cannot open the menu file: ") + Read_Failure_Reason(read));
    // Taken before the move below, after which the contents of bytes can no longer be relied on.
    // It picks the closing message at the end.
    const bool empty = bytes.empty();
    try {
        Load_Menu_Text(std::move(bytes));
    } catch (const std::bad_alloc&) {
        // Drops whatever part of the menu was loaded before memory ran out.
        Clear_Menu();
        zorbel_refuse_file("Error - not enough memory to load menu.", false, "not enough memory to load the menu");
    }
    // The first header without a colour word stops the run here, as the
    // loader met it.
    if (const Menu_Finding* stop = Menu_Load_Stop())
        zorbel_refuse_file(Load_Stop_Message(*stop), false,
                           "no colour word (Black, Blue, Brown, Red, Green, Cyan, Magenta, White) in the section "
                           "header " + std::string(Menu_Text, stop->Piece, stop->Length),
                           static_cast<int>(stop->Line));
    Title_Screen();
    // Set before the menu is shown, so that a history file left on disk is already taken into
    // account when it starts.
    if (File_Exists(History_File_Name)) Replaying = 1;
    if (!Menu_Tree.empty()) Show_Menu(Menu_Tree.front(), Menu_Tree.front());
    Clear_Screen();
    // The backdrop alone: nothing to choose from.
    if (Menu_Tree.empty())
        Exit_After_Failure(empty ? "the menu file is empty" : "no section header (@$NAME:Colour) in the menu file");
    // Reached when Show_Menu returns with a menu loaded; the help text promises this 0 to a user
    // who escapes.
    return 0;
}
