// The notice a terminal too small for the screen shows instead of it.
#pragma once

#include <string>
#include <string_view>

namespace pc::terminal {

// Text broken at blanks into lines of at most columns characters (a longer
// word is split), joined by CR LF, at most rows lines.
std::string wrap_words(std::string_view text, int columns, int rows);

// The notice for a terminal of columns x rows, wrapped to fit it.
std::string size_notice(int columns, int rows);

}  // namespace pc::terminal
