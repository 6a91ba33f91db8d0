// The menu program's idle hook: date and time on line 25 where the line is
// free, and the screen blanker after three minutes without a key.
#include "menu/idle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "dates/dates.h"
#include "menu/blanker.h"
#include "menu/time_text.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/system.h"

namespace {

constexpr std::uint32_t Idle_Timeout = 3 * 1092;   // ticks: three minutes

using Clock_Line = std::array<std::uint8_t, 160>;

struct Clock_Run {
    // The character line 25 held at column 1 when the date was last put
    // there; once the date shows, column 1 no longer tells what the free
    // cells hold.
    std::uint8_t Fill = ' ';
    // The texts the clock last wrote, to take them off again.
    std::string Date, Time;
    int Time_Column = 1;
};

Clock_Run g_clock;

std::uint8_t& clock_cell(Clock_Line& line, int column) {
    return line[static_cast<std::size_t>(column - 1) * 2];
}

bool clock_cells_hold(Clock_Line& line, int first, int count, std::uint8_t character) {
    for (int c = first; c < first + count; ++c)
        if (clock_cell(line, c) != character) return false;
    return true;
}

void clock_write(Clock_Line& line, int first, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        clock_cell(line, first + static_cast<int>(i)) = static_cast<std::uint8_t>(text[i]);
}

// Date at columns 1-8 and time ending at column 80, each only where its
// cells are free or already hold it. Only character bytes change.
void clock_show(Clock_Line& line) {
    if (clock_cell(line, 3) != '/') g_clock.Fill = clock_cell(line, 1);
    const std::string date = Today_Text();
    if (clock_cells_hold(line, 1, 8, g_clock.Fill) || clock_cell(line, 3) == '/') {
        clock_write(line, 1, date);
        g_clock.Date = date;
    }

    const std::string time = Time_Text(4);
    const int first = 81 - static_cast<int>(time.size());
    const bool shown = clock_cell(line, 75) == ':';
    if (clock_cells_hold(line, first, 81 - first, clock_cell(line, first)) || shown) {
        // An hour of 10 to 12 left its first digit in column 73.
        const bool long_shown = shown && clock_cell(line, 73) == '1' &&
                                clock_cell(line, 74) >= '0' && clock_cell(line, 74) <= '9';
        if (first == 74 && long_shown) clock_cell(line, 73) = g_clock.Fill;
        clock_write(line, first, time);
        g_clock.Time = time;
        g_clock.Time_Column = first;
    }
}

bool clock_cells_are(const Clock_Line& line, int first, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (line[(static_cast<std::size_t>(first) - 1 + i) * 2] != static_cast<std::uint8_t>(text[i])) return false;
    return !text.empty();
}

// Nothing on the screen changes before the clock's next minute or the
// blanker's start, whichever comes first; a little after it, so the new
// minute is there when the loop looks.
int idle_next_change_ms(std::uint32_t ticks_to_blanker) {
    int hour, minute, second, hundredths;
    Dos_Time(hour, minute, second, hundredths);
    const int to_minute = (59 - second) * 1000 + (100 - hundredths) * 10;
    const auto to_blanker = static_cast<std::int64_t>(ticks_to_blanker) * 65536000 / 1193180 + 1;
    return static_cast<int>(std::min<std::int64_t>(to_minute, to_blanker)) + 5;
}

// Ticks since start on the BIOS count, which wraps at midnight.
std::uint32_t idle_elapsed(std::uint32_t start) {
    const std::uint32_t now = Bios_Ticks();
    return now >= start ? now - start : now + Ticks_Per_Day - start;
}

// A mouse event is activity wherever it comes: one the reader acts on ends
// the wait like a key; one it passes over starts the time again.
std::int16_t idle_activity(std::uint32_t& start) {
    const std::uint32_t passed = Mouse_Events_Passed();
    const std::int16_t key = Key_Ready();
    if (Mouse_Events_Passed() != passed) start = Bios_Ticks();
    return key;
}

}  // namespace

void Clear_Clock() {
    Clock_Line line{};
    Save_Area(1, 25, 80, 1, line);
    const auto take_off = [&](int first, std::string& text) {
        if (clock_cells_are(line, first, text))
            clock_write(line, first, std::string(text.size(), static_cast<char>(g_clock.Fill)));
        text.clear();
    };
    take_off(1, g_clock.Date);
    take_off(g_clock.Time_Column, g_clock.Time);
    Restore_Area(1, 25, 80, 1, line);
}

void Reset_Clock() { g_clock = {}; }

void Idle_Clock() {
    std::uint32_t start = Bios_Ticks();
    while (idle_activity(start) == 0) {
        Clock_Line line{};
        Save_Area(1, 25, 80, 1, line);
        clock_show(line);
        Restore_Area(1, 25, 80, 1, line);
        const std::uint32_t elapsed = idle_elapsed(start);
        if (elapsed > Idle_Timeout) {
            Screen_Blanker();
            return;
        }
        Idle_Wake_Within(idle_next_change_ms(Idle_Timeout + 1 - elapsed));
    }
}
