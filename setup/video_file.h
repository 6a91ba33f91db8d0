// The video setup program's own reading and writing of the 14-byte video
// file it edits.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screen/colours.h"

// The file as last read, zero at start; byte 12 is written back as read.
extern std::array<std::uint8_t, Video_File_Bytes> File_Image;
// The snow setting the display called for; the program's own screen always
// runs with it, whatever the file says.
extern std::uint8_t Detected_Snow;

// Up to 14 bytes of a regular file into File_Image and the colour set; a
// file that does not open changes nothing.
void Read_Video_File(std::string_view name);
// The colour set into File_Image and the file, replacing it whole. A name
// that holds something other than a regular file the user may write, or a
// write that fails, ends the program through Fatal_Message.
void Write_Video_File(std::string_view name);

// Both back to program start.
void Reset_Video_File();
