#include "menu/show_menu.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "calculator/calculator.h"
#include "fields/pick_list.h"
#include "menu/failure.h"
#include "menu/history.h"
#include "menu/message_wait.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/system.h"

namespace {

// The open levels of one run.
struct Menu_Run {
    int Depth = 0;                 // levels open, the root's included
    bool Message_Shown = false;    // an error message stands on line 25
};

Menu_Run g_menu_run;

const Menu_Item* menu_line(const Menu_Header& section, int line_number) {
    const std::span<const Menu_Item> items = section.Items();
    if (line_number < 1 || static_cast<std::size_t>(line_number) > items.size()) return nullptr;
    return &items[static_cast<std::size_t>(line_number) - 1];
}

// A saved path may come from an older menu file: it is walked on only
// through lines that still open an existing submenu.
bool menu_replay_fits(const Menu_Header& section, int line_number) {
    const Menu_Item* item = menu_line(section, line_number);
    return item && item->Exit_Code == 0 && Find_Section(item->Submenu()) && g_menu_run.Depth < Menu_Depth_Limit;
}

void menu_cascade() {
    Shift_Area_Left(1, 2, 80, 22, 10);
    Scroll_Area_Up(1, 2, 80, 22);
    Scroll_Area_Up(1, 2, 80, 22);
}

[[noreturn]] void menu_choose_option(const Menu_Item& item, std::int16_t line_number) {
    History_Push(line_number);
    const bool saved = History_Save();
    Clear_Screen();
    if (!saved) {
        // A stale file would replay an old path on the next start. The
        // user has just answered for this file: no second pop-up.
        Delete_File_Quietly(History_File_Name);
        Write_Stdout("Could not write the history file " + std::string(History_File_Name) + ".\n");
    }
    Exit_Program(item.Exit_Code & 0xFF);
}

// Enter on a line; false when the nesting limit stopped a submenu.
bool menu_enter(const Menu_Header& root, const Menu_Header& section, std::int16_t line_number) {
    const Menu_Item* item = menu_line(section, line_number);
    if (!item) return true;
    if (item->Exit_Code != 0) menu_choose_option(*item, line_number);
    const Menu_Header* submenu = Find_Section(item->Submenu());
    if (!submenu) {
        Write_Stdout_Message("Error - unable to find submenu " + Shown_Text(item->Submenu()) + ".\n");
        Wait_After_Message();
        Exit_After_Failure("no section named " + std::string(item->Submenu()) + " for a submenu line",
                           static_cast<int>(Menu_Item_Line(*item)));
    }
    if (g_menu_run.Depth >= Menu_Depth_Limit) return false;
    if (!Replaying) History_Push(line_number);
    Show_Menu(root, *submenu);
    return true;
}

}  // namespace

void Reset_Menu_Depth() { g_menu_run = {}; }

void Show_Menu(const Menu_Header& root, const Menu_Header& section) {
    ++g_menu_run.Depth;
    std::int16_t line_number = 1;
    if (Replaying) {
        History_Replay(line_number);
        if (Replaying && !menu_replay_fits(section, line_number)) History_Stop_Replay();
        if (!menu_line(section, line_number)) line_number = 1;
    }
    std::vector<std::string_view> choices;
    // The list shows no more lines than a 16-bit line number reaches.
    const std::span<const Menu_Item> items = section.Items().first(std::min<std::size_t>(section.Item_Count, 32767));
    choices.reserve(items.size());
    for (const Menu_Item& item : items) choices.push_back(item.Text());

    while (Pick_Choices(line_number, -1, section.Name(), choices, section.Colour)) {
        if (g_menu_run.Message_Shown) {
            Put_Text(1, 25, 0x07, std::string(80, ' '));
            g_menu_run.Message_Shown = false;
        }
        Screen_Copy screen;
        Save_Screen(screen);
        menu_cascade();
        bool nested = true;
        if (Last_Key == Key_Enter)
            nested = menu_enter(root, section, line_number);
        else if (Last_Key == Key_F2)
            Calculator();
        Restore_Screen(screen);
        Replaying = 0;
        if (!nested) {
            Error_Message("Menus are nested too deeply to open another.");
            g_menu_run.Message_Shown = true;
        }
    }
    std::int16_t discarded;
    History_Pop(discarded);
    // Still there only when the start could not delete it either.
    if (&section == &root) Delete_File_Quietly(History_File_Name);
    --g_menu_run.Depth;
}
