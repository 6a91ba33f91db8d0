// The video setup program: edits a video file's colours on one screen and
// writes the file back.
#pragma once

#include <string_view>

// Printed on plain standard output when the argument count is wrong.
inline constexpr std::string_view Missing_Video_File_Text = "\nMissing video file specification\n";
// The status of a wrong argument count: a usage error, as shell tools give.
constexpr int Huepatch_Usage_Status = 2;

// What the program's main hands Huepatch_Main for the time before the
// terminal is taken over. Tests run it on the scripted PC, already started,
// and hand nothing.
struct Huepatch_Start {
    void (*Start_Pc)() = nullptr;                          // takes the terminal
    void (*Write_Plain)(std::string_view text) = nullptr;  // standard output until then; null: Write_Stdout
};

// Runs the whole program; every global starts afresh, so it may run many
// times in one process. A wrong argument count is refused before anything
// else, the terminal included: Missing_Video_File_Text on standard output,
// and Huepatch_Usage_Status. Returns 0 after the file was written.
int Huepatch_Main(int argc, const char* const* argv, const Huepatch_Start& start = {});
