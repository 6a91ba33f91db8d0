// The video setup program: edits a video file's colours on one screen and
// writes the file back.
#pragma once

#include <string_view>

// Printed on plain standard output when the argument count is wrong.
inline constexpr std::string_view Missing_Video_File_Text = "\nMissing video file specification\n";
// The status of a wrong argument count: a usage error, as shell tools give.
constexpr int Huepatch_Usage_Status = 2;

// Runs the whole program; every global starts afresh, so it may run many
// times in one process. Returns 0 after the file was written.
int Huepatch_Main(int argc, const char* const* argv);
