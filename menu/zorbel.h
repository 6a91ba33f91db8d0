// The menu program: started with a menu file, it ends with the chosen
// line's number as exit status.
#pragma once

// Runs the whole program; every global starts afresh, so it may run many
// times in one process.
int Zorbel_Main(int argc, const char* const* argv);
