/*
 * Carries the colour set between a small file and memory through a byte image of that file.
 * Reading fills the image and then the colour fields; writing gathers them back in the same order.
 * A read should come first, since one byte is written from the image alone.
 */
#include "setup/video_file.h"

#include <string>

#include "screen/output.h"
#include "screen/system.h"

std::array<std::uint8_t, Video_File_Bytes> File_Image{};
std::uint8_t Detected_Snow = 0;

// Current_Background: never edited, so the file keeps its own.
static constexpr std::size_t video_file_kept_byte = 12;

void Read_Video_File(std::string_view name) {
    std::string bytes;
    if (Read_File_Head(name, bytes, Video_File_Bytes, true) != File_Result::Ok) return;
    for (std::size_t i = 0; i < bytes.size(); ++i) File_Image[i] = static_cast<std::uint8_t>(bytes[i]);
    const auto fields = Video_File_Fields();
    // After a short read the rest of the image, zero after a reset, still goes into the fields.
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = File_Image[i];
}

void Write_Video_File(std::string_view name) {
    const auto fields = Video_File_Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (i != video_file_kept_byte) File_Image[i] = *fields[i];
    const std::string bytes(File_Image.begin(), File_Image.end());
    if (Write_Whole_File(name, bytes, true) != File_Result::Ok)
        Fatal_Message("Could not create Video File.");
    // The image already holds the user's snow answer, so the live setting can go back to the
    // display's own.
    Colour_Set.Snow_Checking = Detected_Snow;
}

void Reset_Video_File() {
    File_Image.fill(0);
    Detected_Snow = 0;
}
