// The calculator's key stream, numeric and date mode, on the scripted PC
// over a busy screen. The input: a flags byte (monochrome, no printer),
// two bytes of today's date (a year of the window, a day of that year),
// then the keys (fuzz_support.h); after them Ctrl+Backspace, C and
// Esc are pressed a few times.
//
// Properties: the closing keys always close it; it closes in numeric
// mode, gives back every cell of the screen and the cursor's place, and
// leaves no print job open.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "calculator/calculator.h"
#include "fuzz_support.h"
#include "harness/scripted_library.h"
#include "pc/scripted/screen_cells.h"
#include "screen/colours.h"
#include "screen/output.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz_Input input{std::string_view(reinterpret_cast<const char*>(data), size)};
    const std::uint8_t flags = input.Byte();
    const int year = 1941 + input.Byte() % 100;
    const int day_of_year = input.Byte();
    pc::scripted::Options options{.mode = flags & 1 ? 7 : 3, .year = year, .month = 1 + day_of_year % 12,
                                  .day = 1 + day_of_year / 12 % 28, .own_directory = false,
                                  .printer = (flags & 2) == 0};
    Start_Scripted_Calculator(options);
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            Put_Text(column, row, static_cast<std::uint8_t>(row * 3 + column),
                     std::string(1, static_cast<char>('a' + (column + row) % 26)));
    Set_Cursor(1 + flags % 80, 1 + flags % 25);
    const std::string before = pc::scripted::screen_cells();
    const int column = Cursor_Column();
    const int row = Cursor_Row();

    Fuzz_Push_Keys(input.rest, 400);
    // A date field lets go only of a valid date or none, and an overflowed
    // display only on clear-all: empty and clear first.
    for (int n = 0; n < 4; ++n) pc::scripted::push_keys({Key_Ctrl_Backspace, 'C', Key_Esc});
    pc::scripted::run([] {
        Calculator();
        return 0;
    });
    if (pc::scripted::exhausted()) std::fprintf(stderr, "%s", pc::scripted::render().c_str());
    FUZZ_CHECK(!pc::scripted::exhausted(), "Esc closes the calculator from anywhere");
    FUZZ_CHECK(Numeric_Mode == 1, "the calculator closes in numeric mode");
    FUZZ_CHECK(pc::scripted::screen_cells() == before, "the screen is given back");
    FUZZ_CHECK(Cursor_Column() == column && Cursor_Row() == row, "the cursor is given back");
    FUZZ_CHECK(!pc::scripted::printer_is_open(), "no print job is left open");
    return 0;
}
