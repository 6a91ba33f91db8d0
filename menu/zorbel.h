// The menu program: started with a menu file, it ends with the chosen
// line's number as exit status.
#pragma once

#include <cstdint>

// Runs the whole program; every global starts afresh, so it may run many
// times in one process.
int Zorbel_Main(int argc, const char* const* argv);

// The wait for a key after a message on standard output; the clock it
// showed meanwhile goes again. No wait when standard output is redirected
// (the message went to the file, not the screen).
void Wait_After_Message();
// The command-line help on standard output, with its wait for a key when it
// is on the screen.
void Show_Usage();
// The patterned backdrop with the title, the rights line and the key hint.
void Title_Screen();
// The key a click on row 24's key hint acts as; 0 off its labels.
std::int16_t Hint_Row_Key(int column, int row);
