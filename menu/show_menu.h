// The menu's main loop: one call per open menu level.
#pragma once

#include "menu/menu_tree.h"

// Deepest nesting of submenus; every level keeps a screen copy, and the
// history holds this many levels.
constexpr int Menu_Depth_Limit = 40;

// Shows section until the user leaves it with Esc; the program ends inside
// when an option line is chosen.
void Show_Menu(const Menu_Header& root, const Menu_Header& section);
// No level open and no message on line 25, as at program start.
void Reset_Menu_Depth();
