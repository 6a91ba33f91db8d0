// The calculator's picture, read back as Unicode through the code page 437
// table, and the flash and click of a pressed key.
#include "calculator_fixture.h"
#include "pc/cp437.h"

namespace {

using pc::scripted::attr_at;
using pc::scripted::char_at;

// The picture as it should read, numeric mode, click on.
const char* const Picture[22] = {
    "     ┌─────────────────────┐  ",
    "     │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│  ",
    "     │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│  ",
    "     │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│  ",
    "     │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│  ",
    "╔════│▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│═╗",
    "║ Bp │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│ ║",
    "║    │▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒│ ║",
    "║ Up ╔═════════════════════╗ ║",
    "║ Dn ║                     ║ ║",
    "║    ╚═════════════════════╝ ║",
    "║ Print  Ca cE   F9876543210 ║",
    "║ ┌───┬───┬───┐ ┌───┬───┬──┐ ║",
    "║ │ 7 │ 8 │ 9 │ │ * │ / │M+│X║",
    "║ ├───┼───┼───┤ ├───┼───┼──┤d║",
    "║ │ 4 │ 5 │ 6 │ │ - │ % │M-│a║",
    "║ ├───┼───┼───┤ ├───┼───┼──┤t║",
    "║ │ 1 │ 2 │ 3 │ │   │ S │MR│e║",
    "║ ├───┴───┼───┤ │ + ├───┼──┤ ║",
    "║ │   0   │ . │ │   │ = │MC│ ║",
    "║ └───────┴───┘ └───┴───┴──┘ ║",
    "╚═Esc - Exit═════════════════╝",
};

// The cells in VidHigh; every other cell of the picture is Normal, but for
// the B (Reverse while the click is on).
struct Cell {
    int column, row;
};
const Cell High_Cells[] = {{2, 8},  {2, 9},   {2, 11},  {9, 11},  {13, 11}, {17, 11}, {25, 13},
                           {25, 15}, {25, 17}, {25, 19}, {22, 17}, {28, 13}};

// The picture's cells as UTF-8, first `width` columns of the row.
std::string picture_row(int row, int width = 30) {
    return pc::cp437_to_utf8(pc::scripted::text_at(Calculator_Column, Calculator_Row + row, width));
}

TEST_F(CalculatorTest, PictureAtEachCorner) {
    struct Corner {
        int column, row;
    };
    for (const Corner& corner : {Corner{50, 1}, Corner{1, 3}, Corner{1, 1}, Corner{50, 3}}) {
        SCOPED_TRACE(std::to_string(corner.column) + "," + std::to_string(corner.row));
        SetUp();
        Calculator_Column = static_cast<std::int16_t>(corner.column);
        Calculator_Row = static_cast<std::int16_t>(corner.row);
        Screen_Copy under;
        Save_Screen(under);
        Draw_Calculator();
        for (int row = 0; row < 22; ++row) {
            // Rows +0 to +4 are the tape alone: columns +0 to +4 and +28,
            // +29 keep what was under them.
            const int first = row < 5 ? 5 : 0, width = row < 5 ? 23 : 30;
            const std::string want(Picture[row]);
            std::string got = pc::cp437_to_utf8(pc::scripted::text_at(corner.column + first, corner.row + row, width));
            std::string expected;
            // Cut the expected row to the same cells (UTF-8: count code points).
            int cell = 0;
            for (std::size_t i = 0; i < want.size();) {
                std::size_t len = 1;
                const unsigned char c = static_cast<unsigned char>(want[i]);
                if (c >= 0xF0) len = 4;
                else if (c >= 0xE0) len = 3;
                else if (c >= 0xC0) len = 2;
                if (cell >= first && cell < first + width) expected += want.substr(i, len);
                ++cell;
                i += len;
            }
            EXPECT_EQ(got, expected) << "row +" << row;
            for (int c = 0; c < width; ++c) {
                const int column = first + c;
                bool high = false;
                for (const Cell& h : High_Cells) high = high || (h.column == column && h.row == row);
                std::uint8_t want_attr = high ? Colour_Set.VidHigh : Colour_Set.Normal;
                if (column == 2 && row == 6) want_attr = Colour_Set.Reverse;
                ASSERT_EQ(attr_at(corner.column + column, corner.row + row), want_attr)
                    << "+" << column << ",+" << row;
            }
        }
        // Beside the tape, rows +0 to +4 keep what was under them.
        for (int row = 0; row < 5; ++row)
            for (int column : {0, 1, 2, 3, 4, 28, 29}) {
                const std::size_t at = static_cast<std::size_t>(Cell_Offset(corner.column + column, corner.row + row));
                EXPECT_EQ(char_at(corner.column + column, corner.row + row), under[at]);
            }
    }
}

TEST_F(CalculatorTest, ClickKeyFlipsTheClickAndItsLabel) {
    EXPECT_FALSE(Run_Calculator(Keys("b")));
    EXPECT_EQ(Key_Click, 0);
    EXPECT_EQ(attr_at(Calculator_Column + 2, Calculator_Row + 6), Colour_Set.VidHigh);
    // The click is a setting of the run: the next opening draws B off.
    SetUp();
    Key_Click = 0;
    EXPECT_FALSE(Run_Calculator({}));
    EXPECT_EQ(attr_at(Calculator_Column + 2, Calculator_Row + 6), Colour_Set.VidHigh);
    EXPECT_EQ(picture_row(6, 4), "║ Bp");
    EXPECT_FALSE(Run_Calculator(Keys("B")));
    EXPECT_EQ(Key_Click, 1);
    EXPECT_EQ(attr_at(Calculator_Column + 2, Calculator_Row + 6), Colour_Set.Reverse);
}

// Each keypad key flashes its own label's cell in Reverse for 50 ms, with an
// 8000 Hz click while the click is on; other keys neither flash nor click.
TEST_F(CalculatorTest, FlashKeyCellsAndClick) {
    struct Case {
        int key;
        int column, row;   // -1: not flashed
    };
    const Case cases[] = {
        {'.', 12, 19}, {'0', 6, 19},  {'1', 4, 17},   {'2', 8, 17},   {'3', 12, 17},  {'4', 4, 15},
        {'5', 8, 15},  {'6', 12, 15}, {'7', 4, 13},   {'8', 8, 13},   {'9', 12, 13},  {'*', 18, 13},
        {'-', 18, 15}, {'+', 18, 18}, {'/', 22, 13},  {'%', 22, 15},  {'\\', 22, 15}, {'\r', 22, 19},
        {'=', 22, 19}, {'C', -1, -1}, {'x', -1, -1},  {Key_Up, -1, -1}, {Key_F1, -1, -1}, {'M', -1, -1},
    };
    for (bool click : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.key) + (click ? " click" : " silent"));
            SetUp();
            Key_Click = click ? 1 : 0;
            Calculator_Column = 1, Calculator_Row = 3;
            Draw_Calculator();
            Screen_Copy before;
            Save_Screen(before);
            std::vector<Screen_Copy> frames;
            pc::scripted::on_present([&] {
                Screen_Copy frame;
                Save_Screen(frame);
                frames.push_back(frame);
            });
            const std::int64_t start = pc::scripted::now_us();
            Flash_Key(static_cast<std::int16_t>(c.key));
            pc::scripted::on_present(nullptr);
            Screen_Copy after;
            Save_Screen(after);
            EXPECT_TRUE(after == before) << "the cell is Normal again";
            if (c.column < 0) {
                EXPECT_TRUE(frames.empty());
                EXPECT_TRUE(pc::scripted::tones().empty());
                EXPECT_EQ(pc::scripted::now_us(), start);
                continue;
            }
            ASSERT_EQ(frames.size(), 1u) << "one frame shows the flash";
            const std::size_t cell = static_cast<std::size_t>(Cell_Offset(1 + c.column, 3 + c.row));
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (i == cell + 1) EXPECT_EQ(frames[0][i], Colour_Set.Reverse);
                else ASSERT_EQ(frames[0][i], before[i]) << "byte " << i << " changed";
            }
            EXPECT_EQ(pc::scripted::now_us() - start, 50000);
            std::vector<std::uint16_t> divisors;
            for (const auto& t : pc::scripted::tones()) divisors.push_back(t.divisor);
            if (click) EXPECT_EQ(divisors, (std::vector<std::uint16_t>{1193280 / 8000, 0}));
            else EXPECT_TRUE(divisors.empty());
            EXPECT_EQ(pc::speaker_divisor(), 0);
        }
    }
}

}  // namespace
