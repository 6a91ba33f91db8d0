// The colour set and its fields in the video file's byte order.
#include "screen/colours.h"

Colour_Set_Record Colour_Set{};

std::array<std::uint8_t*, Video_File_Bytes> Video_File_Fields() {
    return {&Colour_Set.Normal,  &Colour_Set.VidHigh, &Colour_Set.Reverse,
            &Colour_Set.Black,   &Colour_Set.Blue,    &Colour_Set.Green,
            &Colour_Set.Cyan,    &Colour_Set.Red,     &Colour_Set.Magenta,
            &Colour_Set.Brown,   &Colour_Set.White,   &Colour_Set.Spare_Attribute,
            &Colour_Set.Current_Background, &Colour_Set.Snow_Checking};
}
