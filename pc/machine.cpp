// The emulated PC's video memory, BIOS video state and I/O ports.
#include <algorithm>
#include <array>
#include <cstring>

#include "pc/pc.h"

namespace pc {

namespace {

// Character and attribute bytes alternate, the character at the even offset.
std::array<std::uint8_t, kVideoBytes> g_video{};
int g_cursor_column = 0;
int g_cursor_row = 0;
std::uint16_t g_cursor_shape = 0x0607;
int g_focus_column = -1;   // negative: the focus follows the cursor
int g_focus_row = -1;
bool g_form_feed_key = false;

// PIT counter 2 and the speaker gate.
std::uint16_t g_divisor = 0;
// Counter 2 takes its divisor through one port in two writes; this tells which half comes next.
bool g_divisor_high_next = false;
std::uint8_t g_port61 = 0;
std::uint16_t g_speaker_divisor = 0;   // 0 = silent
std::uint64_t g_status_reads = 0;

// The speaker sounds only while bits 0 and 1 of port 61h are both set. The backend hears of
// changes alone, so rewriting the same divisor or gate does not restart the tone.
void machine_update_tone() {
    std::uint16_t sounding = (g_port61 & 3) == 3 ? g_divisor : 0;
    if (sounding == g_speaker_divisor) return;
    g_speaker_divisor = sounding;
    if (backend().tone) backend().tone(sounding);
}

}  // namespace

std::uint8_t* video() { return g_video.data(); }

int video_mode() { return backend().mode; }
bool vga_present() { return backend().vga; }
std::uint8_t display_combination() { return backend().display_code; }

// Positions are kept as bytes, even beyond the screen: column -1 becomes 255, which cursor_on_page
// rejects and get_focus clamps to 79.
void set_cursor(int column0, int row0) {
    g_cursor_column = column0 & 0xFF;
    g_cursor_row = row0 & 0xFF;
    // A routine that places the cursor acts there (a field, a prompt).
    g_focus_column = g_focus_row = -1;
}

void get_cursor(int& column0, int& row0) {
    column0 = g_cursor_column;
    row0 = g_cursor_row;
}

std::uint16_t cursor_shape() { return g_cursor_shape; }

// Bit 2000h of the shape hides the cursor, wherever it stands.
bool cursor_on_page() {
    return !(g_cursor_shape & 0x2000) && g_cursor_column < 80 && g_cursor_row < 25;
}
void set_cursor_shape(std::uint16_t shape) { g_cursor_shape = shape; }

// A negative column or row hands the focus back to the cursor. Both fields are set negative
// together, so get_focus needs to test only the row.
void set_focus(int column0, int row0) {
    const bool follows = column0 < 0 || row0 < 0;
    g_focus_column = follows ? -1 : std::min(column0, 79);
    g_focus_row = follows ? -1 : std::min(row0, 24);
}

void get_focus(int& column0, int& row0) {
    if (g_focus_row >= 0) {
        column0 = g_focus_column;
        row0 = g_focus_row;
        return;
    }
    column0 = std::min(g_cursor_column, 79);
    row0 = std::min(g_cursor_row, 24);
}

void set_form_feed_key(bool taken) { g_form_feed_key = taken; }
bool form_feed_key() { return g_form_feed_key; }

std::uint8_t in_port(std::uint16_t port) {
    switch (port) {
    case 0x3DA:
        // Retrace bits 0 and 3 flip on every read: any wait for either
        // edge ends after at most two reads.
        return (g_status_reads++ & 1) ? 0x09 : 0x00;
    case 0x61:
        return g_port61;
    default:
        return 0xFF;
    }
}

void out_port(std::uint16_t port, std::uint8_t value) {
    switch (port) {
    case 0x43:
        // Control word B6h announces a low byte followed by a high byte. Starting over here keeps
        // an earlier half-finished pair from swapping the halves of the next divisor.
        if (value == 0xB6) g_divisor_high_next = false;
        break;
    case 0x42:
        if (g_divisor_high_next) {
            g_divisor = static_cast<std::uint16_t>((g_divisor & 0x00FF) | (value << 8));
            // The tone is updated only once the high byte is in, so no half-changed divisor is
            // heard. Writing A9h and then 04h gives 04A9h, or 1193, about 1000 Hz from the PC's
            // 1.193182 MHz timer clock.
            machine_update_tone();
        } else {
            g_divisor = static_cast<std::uint16_t>((g_divisor & 0xFF00) | value);
        }
        g_divisor_high_next = !g_divisor_high_next;
        break;
    case 0x61:
        g_port61 = value;
        machine_update_tone();
        break;
    default:
        break;
    }
}

std::uint64_t status_port_reads() { return g_status_reads; }
std::uint16_t speaker_divisor() { return g_speaker_divisor; }

void reset_machine() {
    g_video.fill(0);
    // The visible page becomes spaces in light grey on black; video memory beyond it stays zero.
    for (std::size_t i = 0; i < kScreenBytes; i += 2) {
        g_video[i] = ' ';
        g_video[i + 1] = 0x07;
    }
    g_cursor_column = g_cursor_row = 0;
    g_cursor_shape = 0x0607;
    g_focus_column = g_focus_row = -1;
    g_form_feed_key = false;
    g_divisor = 0;
    g_divisor_high_next = false;
    g_port61 = 0;
    g_speaker_divisor = 0;
    g_status_reads = 0;
    // Without a handler critical_retry answers false, so a failed file call reports its error at
    // once. A program that wants to be asked must install its handler after this reset.
    set_critical_handler(nullptr);
}

}  // namespace pc
