// A string capability of any terminal type (term.h's macros kept out of tests).
#pragma once

#include <string>

std::string terminfo_string(const char* term, const char* capability);
