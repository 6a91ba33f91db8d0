// The menu program's command-line help.
#pragma once

// The command-line help on standard output, with its wait for a key when it
// is on the screen.
void Show_Usage();
