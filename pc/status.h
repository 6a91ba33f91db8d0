// The words a failure crosses the seam in: how a file call ended and what
// the critical-error handler answers. The screen library speaks them too,
// so they stand apart from the rest of pc.h.
#pragma once

namespace pc {

// How a file call ended.
enum class File_Result { Ok, Not_Found, Is_Directory, Not_Regular, Too_Large, Denied, Io_Error };

// The four answers to a critical error: try the call again, end the
// program, or let the call fail (critical_retry says what each does).
enum class Critical_Answer { Ignore, Retry, End_Program, Fail };

// The DOS code of "Printer off-line:", the one a failing print job asks
// the handler about whatever went wrong.
constexpr int kPrinterOffLine = 9;

}  // namespace pc
