// zorbel --check: menu files read by the loader and checked as a whole,
// each finding on a line of standard output as compilers write them.
#pragma once

// Checks the files (a name of "-" is standard input) without a terminal.
// Status 0 when no file has an error, 1 when one has, 2 when a file could
// not be read (or an argument is an option it does not know).
int Check_Menu_Files(int count, const char* const* names);
