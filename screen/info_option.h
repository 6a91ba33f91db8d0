// GNU --help and --version for the program mains.
#pragma once

#include <string_view>

// Answers the first -h, --help or --version among the arguments ("--" ends
// the search, and a file of that name is given as ./-h): the help text, or
// the program's name, version and rights lines, on standard output. Mains
// ask before the terminal is taken over, so nothing is drawn. True when it
// answered; the program then ends with status 0.
bool Answer_Info_Option(int argc, const char* const* argv, std::string_view program,
                        std::string_view help);
