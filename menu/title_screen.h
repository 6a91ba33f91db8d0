// The menu program's backdrop: the title, the rights line and the key hint.
#pragma once

#include <cstdint>

// The patterned backdrop with the title, the rights line and the key hint.
void Title_Screen();
// The key a click on row 24's key hint acts as; 0 off its labels.
std::int16_t Hint_Row_Key(int column, int row);
