// Output outside the emulated screen, for answers given before the terminal
// is taken over or without it at all (help, version, the check of menu
// files): straight to the process's standard output and standard error.
#pragma once

#include <string_view>
#include <string>

// The whole text to standard output; false when it could not be written
// (errno says why).
bool Write_Outside_Stdout(std::string_view text);
// The whole text to standard error, as far as it goes.
void Write_Outside_Stderr(std::string_view text);
// Bytes from outside (a file name, an argument) safe to write there: control
// bytes and bytes that are not UTF-8 are shown as escapes.
std::string Outside_Text(std::string_view bytes);
// Code page 437 text as the UTF-8 of its glyphs, after out.
void Append_Cp437_As_Utf8(std::string& out, std::string_view bytes);
