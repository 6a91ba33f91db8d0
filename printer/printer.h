// Printer output to the device "LPT1", column by column. One print job runs
// from Print_At_Column with column 0 to End_Print_Job.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/critical.h"   // Printing and Print_Abort, shared with the handler

inline constexpr std::string_view Printer_Device = "LPT1";

extern std::int16_t Output_Handle;   // -1 while the device is not open
extern std::int16_t Print_Column;    // 1-based column of the print head

// Column 0 or less starts a job; otherwise moves to the column, prints the
// text, then that many line ends.
void Print_At_Column(std::int16_t column, std::int16_t line_ends, std::string_view text);
void Print_Text(std::string_view text, std::int16_t line_ends);
void Print_Char(std::uint8_t character);
// Hands the job to the printer or spooler; a job that did not go through is
// shown on the message line with a key to go on, unless the user stopped it
// at the printer prompt. A stopped job is not handed over. The next job
// opens again.
void End_Print_Job();

// The output state back to program start: an open job is dropped. Printing
// and Print_Abort are the screen library's: Reset_Screen_Library clears them.
void Reset_Printer();
