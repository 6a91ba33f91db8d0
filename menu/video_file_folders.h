// Where zorbel looks for its colour file after the current folder: the
// user's configuration folder, then the system's, so that one file can serve
// every user of a machine.
#pragma once

#include <string>
#include <vector>

// ${XDG_CONFIG_HOME:-$HOME/.config}/zorbel, then each folder of
// ${XDG_CONFIG_DIRS:-/etc/xdg} + /zorbel, in that order. Relative folders in
// these settings are ignored, as the XDG base directory rules ask (a
// relative XDG_CONFIG_HOME counts as unset).
std::vector<std::string> Video_File_Folders();
