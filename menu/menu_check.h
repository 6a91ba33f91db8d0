// The check of a loaded menu as a whole: what only the tree shows (names no
// section has, sections nothing opens), added to the loader's findings.
#pragma once

#include <string>

#include "menu/menu_finding.h"

// Adds the tree's findings to Menu_Findings and sorts them all by line,
// then column. Pre: Load_Menu_Text read the whole file (Menu_Reading::Check).
void Check_Menu_Tree();
// What a finding says, in code page 437 like the menu file, after out.
void Append_Menu_Finding_Text(std::string& out, const Menu_Finding& finding);
