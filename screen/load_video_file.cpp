// Display detection, the colour set's defaults and the video file.
#include "screen/load_video_file.h"

#include <string>

#include "pc/pc.h"
#include "screen/colours.h"
#include "screen/generation.h"
#include "screen/output.h"
#include "screen/system.h"
#include "screen/timing.h"

namespace {

// Each of the eight colours from Black to White sits in bits 4 to 6 with the low bits clear, so
// one can be joined to a foreground by a plain OR, as On_Background does with Current_Background.
void video_file_colour_defaults(std::uint8_t reverse) {
    Colour_Set.Normal = 0x17;
    Colour_Set.VidHigh = 0x1F;
    Colour_Set.Reverse = reverse;
    Colour_Set.Black = 0x00;
    Colour_Set.Blue = 0x10;
    Colour_Set.Green = 0x20;
    Colour_Set.Cyan = 0x30;
    Colour_Set.Red = 0x40;
    Colour_Set.Magenta = 0x50;
    Colour_Set.Brown = 0x60;
    Colour_Set.White = 0x70;
    Colour_Set.Spare_Attribute = 0xF0;
    // Blue is also the background of Normal (0x17), so text drawn through On_Background matches
    // plain text until a Clear_Area sets another.
    Colour_Set.Current_Background = Colour_Set.Blue;
}

void video_file_mono_defaults() {
    Colour_Set.Normal = 0x07;
    Colour_Set.VidHigh = 0x0F;
    Colour_Set.Reverse = 0x70;
    for (std::uint8_t* field : {&Colour_Set.Black, &Colour_Set.Blue, &Colour_Set.Green,
                                &Colour_Set.Cyan, &Colour_Set.Red, &Colour_Set.Magenta,
                                &Colour_Set.Brown, &Colour_Set.White,
                                &Colour_Set.Spare_Attribute, &Colour_Set.Current_Background})
        *field = 0x07;
}

// A short file keeps the defaults for the bytes it lacks; a longer one
// gives its first 14.
void video_file_apply(const std::string& bytes) {
    const auto fields = Video_File_Fields();
    // The bytes are taken in the order of Video_File_Fields. An empty file changes nothing, yet
    // its caller still counts it as read and looks no further.
    for (std::size_t i = 0; i < bytes.size() && i < fields.size(); ++i)
        *fields[i] = static_cast<std::uint8_t>(bytes[i]);
}

}  // namespace

void Load_Video_File(std::string_view name, std::span<const std::string> folders) {
    Colour_Set.Snow_Checking = 0;
    const int mode = pc::video_mode();
    const bool setup = Setup_Generation();
    // Mode 3, say, turns snow checking on; modes 8 to 10 and 13 to 15 share the colour segment
    // below but leave it at 0.
    if (mode >= 0 && mode <= 6) Colour_Set.Snow_Checking = 1;
    if ((mode >= 0 && mode <= 6) || (mode >= 8 && mode <= 10) || (mode >= 13 && mode <= 15)) {
        Colour_Set.Video_Segment = pc::kColourSegment;
        // Mono colours are set here while the segment stays the colour one, so the video file is
        // still read over them further down. Only mode 7 ends without it.
        if (!setup && pc::vga_present() && pc::display_combination() == 0x07) {
            video_file_mono_defaults();
        } else {
            std::uint8_t reverse = 0x5F;
            // In the setup generation mode 3 gives 0x57 and mode 13 gives 0x41; any other
            // generation keeps 0x5F.
            if (setup) reverse = mode <= 6 ? 0x57 : 0x41;
            video_file_colour_defaults(reverse);
        }
    } else if (mode == 7) {
        Colour_Set.Video_Segment = pc::kMonoSegment;
        Colour_Set.Snow_Checking = 0;
        video_file_mono_defaults();
    } else {
        // Graphics modes: the emulated screen is always a text screen, so
        // draw as on a colour one rather than with an unset segment.
        Colour_Set.Video_Segment = pc::kColourSegment;
        video_file_colour_defaults(setup ? 0x41 : 0x5F);
    }

    // The defaults are complete by now, so every return from here on leaves a usable colour set.
    if (Colour_Set.Video_Segment != pc::kColourSegment || name.empty()) return;
    std::string bytes;
    if (Read_File_Head(name, bytes, Video_File_Bytes, true) == File_Result::Ok) {
        video_file_apply(bytes);
        return;
    }
    // The first folder whose file can be read wins, and the later ones are not tried.
    for (const std::string& folder : folders) {
        if (Read_File_Head(folder + "/" + std::string(name), bytes, Video_File_Bytes, true) == File_Result::Ok) {
            video_file_apply(bytes);
            return;
        }
    }
    // These 15 characters fill columns 1 to 15, so the name follows at column 16. No file was
    // applied, so VidHigh is still the default.
    Put_Text(1, 25, Colour_Set.VidHigh, "Could not find ");
    Put_Text(16, 25, Colour_Set.VidHigh, name);
    Delay_Ms(1000);
}
