// The DOS services the rest of the system uses: clock and date, files,
// standard output and the exit status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/status.h"

std::uint32_t Bios_Ticks();          // ticks since midnight, ~18.2 a second
constexpr std::uint32_t Ticks_Per_Day = 0x1800B0;
void Dos_Date(int& year, int& month, int& day);
void Dos_Time(int& hour, int& minute, int& second, int& hundredths);
std::int64_t Calendar_Time();        // seconds since 1970, as time()

// How a file call ended: the machine's own words, not a copy of them.
using pc::File_Result;

// Whole file into out, at most cap bytes. state_file: regular files only,
// never blocking on a FIFO or a device.
File_Result Read_Whole_File(std::string_view name, std::string& out, std::size_t cap,
                            bool state_file);
// The first bytes of a file (all of a shorter one), however long it is.
File_Result Read_File_Head(std::string_view name, std::string& out, std::size_t bytes,
                           bool state_file);
// A menu or help file as code page 437 text: a file that is valid UTF-8
// with non-ASCII characters is turned into code page 437 ("?" where a
// character has no byte); any other file is taken byte for byte. cap
// counts the file's own bytes. regular_only: anything but a regular file is
// Not_Regular, never opened in a way that can wait (the help file).
// not_utf8_at, when given: the first byte that is not UTF-8 in a file
// taken byte for byte (npos when there is none); with the file's bytes
// kept, it is also that byte's place in out.
File_Result Read_Text_File(std::string_view name, std::string& out, std::size_t cap,
                           bool regular_only = false, std::size_t* not_utf8_at = nullptr);
// Whole or not at all; never through a planted symbolic link. A replaced
// file keeps its mode. regular_only: only a regular file the user may write
// is replaced (Not_Regular or Denied otherwise).
File_Result Write_Whole_File(std::string_view name, std::string_view data,
                             bool regular_only = false);
bool Delete_File(std::string_view name);
// For a file whose staying behind does no harm: a device error never
// brings up the critical-error pop-up.
bool Delete_File_Quietly(std::string_view name);
bool File_Exists(std::string_view name);

void Write_Stdout(std::string_view text);
// For a message over the drawn screen: on the screen, nothing drawn before
// stays on the rows it is written on.
void Write_Stdout_Message(std::string_view text);
// True when Write_Stdout shows the text on the screen, false when standard
// output is redirected to a file or a pipe.
bool Stdout_Is_Screen();
// One line on standard error for a calling script's log, where it reaches
// someone other than the screen and standard output.
void Write_Stderr_Line(std::string_view text);
[[noreturn]] void Exit_Program(int status);
