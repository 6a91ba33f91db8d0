// The help viewer: a text file paged through in a full-screen window.
#pragma once

#include <cstddef>
#include <string_view>

// A help file larger than this is refused with the out-of-memory message.
constexpr std::size_t Help_File_Cap = 1024 * 1024;

// Shows the file twenty lines a page until Esc. A plain name not in the
// current directory is looked for in the installed data folder. Leaves the
// screen and the cursor shape as they were; Last_Key is Esc after a view,
// unchanged when the file could not be shown.
void Help_File(std::string_view file_name, std::string_view title);
