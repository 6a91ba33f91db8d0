// The process-wide colour set and the 14-byte video file that fills it.
#pragma once

#include <array>
#include <cstdint>

struct Colour_Set_Record {
    std::uint8_t Normal, VidHigh, Reverse;
    std::uint8_t Black, Blue, Green, Cyan, Red, Magenta, Brown, White;
    std::uint8_t Spare_Attribute;
    std::uint8_t Current_Background;
    std::uint8_t Snow_Checking;
    std::uint16_t Video_Segment;
};

extern Colour_Set_Record Colour_Set;

constexpr int Video_File_Bytes = 14;

// The colour set's fields in the video file's byte order.
std::array<std::uint8_t*, Video_File_Bytes> Video_File_Fields();
