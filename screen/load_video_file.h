// The colour set at program start: from the display found, and from the
// video file on a colour screen.
#pragma once

#include <span>
#include <string>
#include <string_view>

// Detects the display, sets the defaults and, on a colour screen with a
// non-empty name, reads the video file over them: the name in the current
// folder, else in each of folders in turn. When none can be read, the name
// is shown on line 25 for a second, and the defaults stay.
void Load_Video_File(std::string_view name, std::span<const std::string> folders = {});
