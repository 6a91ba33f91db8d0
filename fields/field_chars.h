// Characters of field specifications and values: the field library's own
// letter case, and the number a field spec starts with.
#pragma once

#include <cstddef>
#include <string_view>

char Field_Upper(char c);   // a-z only, as the field library has always done
char Field_Lower(char c);
// The character at index i in upper case, NUL past the end.
char Field_Upper_At(std::string_view text, std::size_t i);

// The decimal number at the start of text (0 when none), at most 255, the
// longest value a field holds.
int Spec_Number(std::string_view text);
