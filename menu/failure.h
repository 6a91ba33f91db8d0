// How zorbel ends after a failure: with the status its caller chose, and
// with one line on standard error for the caller's log.
#pragma once

#include <string_view>

#include "screen/system.h"

// ZORBEL_ERROR_STATUS as the caller set it: a number from 1 to 255 is the
// status of every ending after a failure; unset or empty, 0; anything else
// is ignored (ignored is then true, and the status 0).
struct Error_Status_Setting {
    int Status = 0;
    bool Ignored = false;
};
Error_Status_Setting Error_Status_From_Environment();
// What main says on standard error about an ignored setting.
inline constexpr std::string_view Error_Status_Ignored_Text =
    "zorbel: ZORBEL_ERROR_STATUS is not a number from 1 to 255; it is ignored\n";

// The menu file named in the lines below; empty before it is known.
void Note_Menu_File(std::string_view name);

// Writes "zorbel: FILE[:LINE]: message" on standard error (FILE left out
// before the menu file is known, ":LINE" when line is 0) where that reaches
// someone, then ends with the chosen failure status.
[[noreturn]] void Exit_After_Failure(std::string_view message, int line = 0);

// Why a file could not be read, in the C library's words.
const char* Read_Failure_Reason(File_Result result);
