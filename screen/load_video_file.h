// The colour set at program start: from the display found, and from the
// video file on a colour screen.
#pragma once

#include <string_view>

// Detects the display, sets the defaults and, on a colour screen with a
// non-empty name, reads the video file over them. A file that cannot be
// read is named on line 25 for a second, and the defaults stay.
void Load_Video_File(std::string_view name);
