// The help viewer: a text file paged through in a full-screen window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A help file larger than this is refused with the out-of-memory message,
// which stays on line 25 until a key.
constexpr std::size_t Help_File_Cap = 1024 * 1024;

// Where the help file is installed, fixed at build time from the install
// prefix. A plain name not in the current directory is looked for in
// <folder of the program>/../share/zorbel, then here.
extern std::string Help_Data_Folder;

// Shows the file twenty lines a page until Esc. Leaves the screen and the
// cursor shape as they were; Last_Key is Esc after a view, unchanged when
// the file could not be shown. Only a regular file is shown: anything else
// counts as missing.
void Help_File(std::string_view file_name, std::string_view title);
