// The critical-error handler: device and file errors answered on row 25
// (the whole screen in the video setup program).
#pragma once

#include <cstdint>

#include "pc/status.h"

// The two flags shared with the printer output: Printing is 1 while one
// character (or the end of a job) is being sent, and the printer output
// sends nothing while Print_Abort is set.
extern std::uint8_t Printing;
extern std::uint8_t Print_Abort;

// The four answers to DOS, in the machine's own words.
using pc::Critical_Answer;

// Makes Critical_Error_Handler the one that failing device and file calls ask.
void Install_Critical_Handler();
// Shows the error for a DOS device error code and the three choices; the
// chosen one is the answer.
Critical_Answer Critical_Error_Handler(int code);
