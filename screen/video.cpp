// Video memory access: snow-safe stores and byte moves, clipped to the
// emulated segment.
#include <cstring>

#include "pc/pc.h"
#include "screen/colours.h"
#include "screen/output.h"
#include "screen/video_access.h"

std::uint8_t* Video_Memory() { return pc::video(); }
std::size_t Video_Memory_Bytes() { return pc::kVideoBytes; }

// Waits for the end of a retrace under way, then for the start of the next
// horizontal (bit 0) or, when vertical_too, vertical (bit 3) retrace.
static void video_wait_retrace(bool vertical_too) {
    const std::uint8_t start_mask = vertical_too ? 0x09 : 0x01;
    while (pc::in_port(0x3DA) & 0x01) {
    }
    while (!(pc::in_port(0x3DA) & start_mask)) {
    }
}

void Video_Store_Cell(std::ptrdiff_t offset, std::uint8_t character, std::uint8_t attribute) {
    if (offset < 0 || offset + 1 >= static_cast<std::ptrdiff_t>(pc::kVideoBytes)) return;
    if (Colour_Set.Snow_Checking & 1) video_wait_retrace(true);
    std::uint8_t* cell = pc::video() + offset;
    cell[0] = character;
    cell[1] = attribute;
}

static bool video_contains(const std::uint8_t* p) {
    const std::uint8_t* base = pc::video();
    return p >= base && p < base + pc::kVideoBytes;
}

void Move_Video(const std::uint8_t* source, std::uint8_t* destination, std::size_t count) {
    if (count == 0 || !source || !destination) return;
    // A range that starts in video memory never runs past its end.
    const std::uint8_t* end = pc::video() + pc::kVideoBytes;
    if (video_contains(source) && count > static_cast<std::size_t>(end - source))
        count = static_cast<std::size_t>(end - source);
    if (video_contains(destination) && count > static_cast<std::size_t>(end - destination))
        count = static_cast<std::size_t>(end - destination);
    if (Colour_Set.Snow_Checking != 1) {
        std::memmove(destination, source, count);
        return;
    }
    // One retrace wait per byte; backwards when the source lies below the
    // destination so that overlapping moves stay intact.
    if (source < destination) {
        for (std::size_t i = count; i-- > 0;) {
            video_wait_retrace(false);
            destination[i] = source[i];
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            video_wait_retrace(false);
            destination[i] = source[i];
        }
    }
}
