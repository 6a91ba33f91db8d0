// Direct screen output, areas, the cursor and the message line.
#include <string>
#include <vector>

#include "screen/text.h"
#include "screen_fixture.h"

namespace {

using pc::scripted::attr_at;
using pc::scripted::char_at;
using pc::scripted::render;
using pc::scripted::text_at;

// Draws through the output routines and reads the result back from the emulated screen. Positions
// are column, then row, counted from 1; a cell is a character byte followed by its attribute byte,
// so the visible page takes 4000 bytes. The routines share Colour_Set: clearing records the
// background that On_Background applies, and the snow switch decides whether stores wait. The
// later cases start the setup program's generation and follow its sliding and fatal messages.
class OutputTest : public ScreenTest {};

TEST_F(OutputTest, PutTextRunsOnToTheNextRowUnclipped) {
    // Cells are filled in memory order, so after column 80 of row 3 comes column 1 of row 4.
    Put_Text(80, 3, 0x1E, "abc");
    EXPECT_EQ(char_at(80, 3), 'a');
    EXPECT_EQ(char_at(1, 4), 'b');
    EXPECT_EQ(char_at(2, 4), 'c');
    EXPECT_EQ(attr_at(2, 4), 0x1E);
    // Past row 25 the text lands off screen, inside video memory.
    Put_Text(79, 25, 0x1E, "xyz");
    EXPECT_EQ(char_at(80, 25), 'y');
    // Row 25 ends at 25 * 80 * 2 = 4000 bytes, so this is the first byte behind the visible page.
    EXPECT_EQ(Video_Memory()[4000], 'z');
}

TEST_F(OutputTest, WritesOutsideVideoMemoryAreDropped) {
    std::string long_text(300, 'q');
    Put_Text(1, 200, 0x07, long_text);       // beyond the segment
    Put_Text(-5, -3, 0x07, "never");          // before it
    // Starts on the screen and runs 40000 bytes on, so the end has to be checked during the write,
    // not just its start.
    Put_Text(70, 25, 0x07, std::string(20000, 'w'));
    Clear_Area(0x07, 1, 300, 99, 5);
    Fill_Pattern(1, 200, 250, 3, 0x07, "ab");
    Set_Area_Attribute(0x08, 0, 0, 200, 200);
    Put_Vertical(80, 20, 0x07, std::string(20000, 'v'));
    Screen_Copy copy{};
    Save_Screen(copy);
    // A write that wrapped round to the start of video memory would show in this cell.
    EXPECT_EQ(char_at(1, 1), ' ');
}

TEST_F(OutputTest, EmptyTextChangesNothing) {
    Put_Text(10, 10, 0x1E, "");
    EXPECT_EQ(attr_at(10, 10), 0x07);
}

TEST_F(OutputTest, PutTextCursorWrapsOnce) {
    struct Case {
        std::string text;
        int column, row;
    };
    // From column 75, ten characters lead to 85, which is column 5 of the next row. Five lead to
    // 80, which is still on the row and must not wrap.
    const Case cases[] = {{"0123456789", 5, 4}, {"012345", 1, 4}, {"01234", 80, 3}};
    for (const Case& c : cases) {
        Put_Text_Cursor(75, 3, 0x07, c.text);
        EXPECT_EQ(Cursor_Column(), c.column) << c.text;
        EXPECT_EQ(Cursor_Row(), c.row) << c.text;
    }
}

TEST_F(OutputTest, PrintAtFormatsAndCutsAt129) {
    Print_At(1, 2, 0x07, "%05d|%s", 42, "x");
    EXPECT_EQ(text_at(1, 2, 7), "00042|x");
    Print_At(1, 5, 0x07, "%s", std::string(300, 'm').c_str());
    // Row 5 takes 80 of the 129 characters, which leaves 49 for row 6.
    EXPECT_EQ(char_at(49, 6), 'm');      // character 129
    EXPECT_EQ(char_at(50, 6), ' ');      // character 130 is never written
    // The formatted text ends at a NUL, as a C text does.
    Print_At(1, 8, 0x1E, "ab%cd", 0);
    EXPECT_EQ(text_at(1, 8, 4), "ab  ");
    // The blank alone would not show whether a cell was drawn; the old attribute proves that
    // nothing was written from the NUL on.
    EXPECT_EQ(attr_at(3, 8), 0x07);
}

TEST_F(OutputTest, PutHighlighted) {
    Put_Highlighted(1, 24, Colour_Set.Normal, Colour_Set.VidHigh, "<Enter> Select");
    EXPECT_EQ(text_at(1, 24, 14), "<Enter> Select");
    // The brackets belong to the highlighted part: "<Enter>" fills columns 1 to 7.
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(attr_at(c, 24), Colour_Set.VidHigh) << c;
    for (int c = 8; c <= 14; ++c) EXPECT_EQ(attr_at(c, 24), Colour_Set.Normal) << c;
    Put_Highlighted(1, 23, 0x17, 0x1F, "plain");
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(attr_at(c, 23), 0x17);
}

TEST_F(OutputTest, PutVerticalAndFillPattern) {
    Put_Vertical(5, 2, 0x1E, "abc");
    EXPECT_EQ(char_at(5, 2), 'a');
    EXPECT_EQ(char_at(5, 4), 'c');
    Fill_Pattern(10, 10, 5, 2, 0x30, "ab");
    EXPECT_EQ(text_at(10, 10, 5), "ababa");
    // The pattern starts over on each row: row 10 ended in 'a', and row 11 begins with 'a' again.
    EXPECT_EQ(text_at(10, 11, 5), "ababa");
    EXPECT_EQ(attr_at(14, 11), 0x30);
    EXPECT_EQ(char_at(15, 10), ' ');
    Fill_Pattern(1, 1, 5, 1, 0x30, "");   // an empty pattern draws nothing
    EXPECT_EQ(char_at(1, 1), ' ');
}

TEST_F(OutputTest, ClearAreaSetsBackgroundForOnBackground) {
    Clear_Area(0x10, 1, 1, 10, 2);
    EXPECT_EQ(Colour_Set.Current_Background, 0x10);
    EXPECT_EQ(On_Background(0x1E), 0x1E);
    Clear_Area(0x40, 1, 1, 10, 2);
    // Only the three background bits are replaced. 0x9E keeps its blink bit 0x80 and its
    // foreground 0x0E and takes 0x40, which makes 0xCE.
    EXPECT_EQ(On_Background(0x9E), 0xCE);
    EXPECT_EQ(Blinking(0x17), 0x97);
    Put_Text(3, 3, 0x55, "x");
    Clear_Screen();
    // Clearing the screen also resets the recorded background, so the 0x40 from before no longer
    // colours later text.
    EXPECT_EQ(Colour_Set.Current_Background, 0x07);
    EXPECT_EQ(attr_at(3, 3), 0x07);
    EXPECT_EQ(char_at(3, 3), ' ');
    EXPECT_EQ(Cursor_Row(), 1);
    EXPECT_EQ(Cursor_Column(), 1);
}

TEST_F(OutputTest, SetAreaAttributeKeepsCharacters) {
    Put_Text(1, 1, 0x1E, "hello");
    // Three cells from column 2 are columns 2 to 4; the checks on 1 and 5 guard both edges.
    Set_Area_Attribute(0x08, 2, 1, 3, 1);
    EXPECT_EQ(text_at(1, 1, 5), "hello");
    EXPECT_EQ(attr_at(1, 1), 0x1E);
    EXPECT_EQ(attr_at(2, 1), 0x08);
    EXPECT_EQ(attr_at(4, 1), 0x08);
    EXPECT_EQ(attr_at(5, 1), 0x1E);
}

TEST_F(OutputTest, MoveVideoOverlapBothDirections) {
    std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // This overlap has to be copied from the end. Copied forward, bytes 3 and 4 would be
    // overwritten before they are read, giving 1 2 1 2 1 2 instead of 1 2 1 2 3 4.
    Move_Video(bytes, bytes + 2, 4);   // source below destination
    EXPECT_EQ(std::string(bytes, bytes + 8), std::string("\1\2\1\2\3\4\7\10", 8));
    std::uint8_t down[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The opposite overlap needs the forward order, so the direction must follow from the two
    // addresses.
    Move_Video(down + 2, down, 4);
    EXPECT_EQ(std::string(down, down + 8), std::string("\3\4\5\6\5\6\7\10", 8));
    Colour_Set.Snow_Checking = 1;
    std::uint8_t snowy[6] = {1, 2, 3, 4, 5, 6};
    // The waiting path has to keep the same overlap rule; a forward copy would spread the first
    // byte over all four places.
    Move_Video(snowy, snowy + 1, 4);
    EXPECT_EQ(std::string(snowy, snowy + 6), std::string("\1\1\2\3\4\6", 6));
}

TEST_F(OutputTest, SaveAndRestoreAreaAndScreen) {
    Put_Text(10, 5, 0x1E, "abcd");
    Put_Text(10, 6, 0x2F, "efgh");
    // Two rows of four cells at two bytes each make 16 bytes, with the second row starting at byte
    // 8.
    std::uint8_t area[16];
    Save_Area(10, 5, 4, 2, area);
    EXPECT_EQ(area[0], 'a');
    EXPECT_EQ(area[1], 0x1E);
    EXPECT_EQ(area[8], 'e');
    Clear_Screen();
    // The buffer holds no position, so an area can be put back elsewhere if its width and height
    // stay the same.
    Restore_Area(20, 10, 4, 2, area);
    EXPECT_EQ(text_at(20, 10, 4), "abcd");
    EXPECT_EQ(text_at(20, 11, 4), "efgh");
    EXPECT_EQ(attr_at(23, 11), 0x2F);

    Screen_Copy copy{};
    Save_Screen(copy);
    Clear_Screen();
    Restore_Screen(copy);
    EXPECT_EQ(text_at(20, 11, 4), "efgh");
    // A short buffer is filled only as far as it goes.
    std::uint8_t small[3] = {9, 9, 9};
    // The span covers two of the three bytes; the third stands guard against a write past its end.
    Save_Area(20, 10, 4, 2, std::span<std::uint8_t>(small, 2));
    EXPECT_EQ(small[2], 9);
}

// The menu's cascade: rows 2-23 shifted left by 10 and scrolled up twice.
TEST_F(OutputTest, CascadeShiftAndScroll) {
    // Neighbouring cells differ in both directions and the attribute is the row number, so a shift
    // or scroll by a wrong amount shows.
    for (int r = 1; r <= 25; ++r) {
        std::string line;
        for (int c = 0; c < 80; ++c) line += static_cast<char>('A' + (r + c) % 26);
        Put_Text(1, r, static_cast<std::uint8_t>(r), line);
    }
    Screen_Copy before{};
    Save_Screen(before);
    auto old_char = [&](int c, int r) { return before[static_cast<std::size_t>(Cell_Offset(c, r))]; };

    Shift_Area_Left(1, 2, 80, 22, 10);
    Scroll_Area_Up(1, 2, 80, 22);
    Scroll_Area_Up(1, 2, 80, 22);
    for (int r = 2; r <= 21; ++r) {
        for (int c = 1; c <= 70; ++c)
            ASSERT_EQ(char_at(c, r), old_char(c + 10, r + 2)) << c << "," << r << "\n" << render();
        // The shift has nothing to bring into the last ten columns and leaves them as they were;
        // they only move up with the scrolls.
        for (int c = 71; c <= 80; ++c) ASSERT_EQ(char_at(c, r), old_char(c, r + 2)) << c << "," << r;
        ASSERT_EQ(attr_at(1, r), r + 2);
    }
    // The bottom rows of the area show twice; rows 1 and 24 stay.
    EXPECT_EQ(text_at(1, 22, 80), text_at(1, 23, 80));
    // Each scroll leaves row 23 in place and copies it one row higher, so after two scrolls rows
    // 21, 22 and 23 all show it.
    EXPECT_EQ(text_at(1, 21, 70), text_at(1, 22, 70));
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(char_at(c, 1), old_char(c, 1));
        EXPECT_EQ(char_at(c, 24), old_char(c, 24));
    }
}

TEST_F(OutputTest, ShiftByZeroAndScrollOfOneRowChangeNothing) {
    Put_Text(1, 5, 0x1E, "abcdefghij");
    Put_Text(1, 6, 0x1E, "klmnopqrst");
    Shift_Area_Left(1, 5, 10, 2, 0);
    Scroll_Area_Up(1, 5, 10, 1);
    EXPECT_EQ(text_at(1, 5, 10), "abcdefghij");
    EXPECT_EQ(text_at(1, 6, 10), "klmnopqrst");
    Shift_Area_Left(1, 5, 10, 2, 50);   // wider than the area: clamped
    EXPECT_EQ(text_at(1, 5, 10), "abcdefghij");
    Shift_Area_Left(1, 1, 80, 26, 5);   // over 2000 cells: refused
    EXPECT_EQ(text_at(1, 5, 10), "abcdefghij");
}

TEST_F(OutputTest, HideCursorAndRestoreShape) {
    const std::uint16_t shape = Hide_Cursor();
    EXPECT_EQ(shape, 0x0607);
    // The second call returns the hidden shape itself. To bring the cursor back, a caller must
    // keep the value from the first call.
    EXPECT_EQ(Hide_Cursor(), 0x2000);
    Set_Cursor_Shape(shape);
    EXPECT_EQ(Hide_Cursor(), 0x0607);
}

TEST_F(OutputTest, MessageLine) {
    Show_Message("Hello");
    // 75 blanks do not divide evenly; the odd one goes to the right, 37 before and 38 after.
    EXPECT_EQ(text_at(1, 25, 80), std::string(37, ' ') + "Hello" + std::string(38, ' '));
    EXPECT_EQ(attr_at(1, 25), Colour_Set.Reverse);
    EXPECT_EQ(attr_at(80, 25), Colour_Set.Reverse);
    Show_Message(std::string(80, 'x') + "Y");
    EXPECT_EQ(text_at(1, 25, 80), std::string(80, 'x'));
    // An uncut 81st character would land just behind the page.
    EXPECT_NE(Video_Memory()[4000], 'Y');
    Show_Message("");
    EXPECT_EQ(text_at(1, 25, 80), std::string(80, ' '));
    // An empty message removes the bar: the row goes back to the normal colour instead of reverse.
    EXPECT_EQ(attr_at(40, 25), Colour_Set.Normal);
}

TEST_F(OutputTest, MessageBeeps) {
    Error_Message("bad");
    Notice_Message("good");
    const auto& tones = pc::scripted::tones();
    // Each beep logs two entries, its start and then its stop with divisor 0.
    ASSERT_EQ(tones.size(), 4u);
    // The divisor is cut to a whole number: 1193280 / 100 = 11932.8 gives 11932.
    EXPECT_EQ(tones[0].divisor, 11932);   // 100 Hz
    EXPECT_EQ(tones[1].divisor, 0);
    EXPECT_EQ(tones[1].at_us - tones[0].at_us, 50000);
    EXPECT_EQ(tones[2].divisor, 596);     // 2000 Hz
    EXPECT_EQ(tones[3].divisor, 0);
    EXPECT_EQ(pc::scripted::text_at(39, 25, 4), "good");
}

// Bit 0 of the snow switch guards cell stores, the value 1 byte moves.
TEST_F(OutputTest, SnowCheckingValues) {
    struct Case {
        std::uint8_t snow;
        bool text_waits, move_waits;
    };
    // The value 3 tells the two tests apart: bit 0 is set, so text waits, but it is not 1, so the
    // byte move does not.
    const Case cases[] = {{0, false, false}, {1, true, true}, {2, false, false}, {3, true, false}};
    for (const Case& c : cases) {
        Colour_Set.Snow_Checking = c.snow;
        std::uint64_t before = pc::status_port_reads();
        Put_Text(1, 1, 0x07, "ab");
        // Waiting means polling the status port, so a higher read count is the sign of a wait.
        EXPECT_EQ(pc::status_port_reads() > before, c.text_waits) << int(c.snow);
        before = pc::status_port_reads();
        std::uint8_t b[2] = {1, 2};
        Move_Video(b, b + 1, 1);
        EXPECT_EQ(pc::status_port_reads() > before, c.move_waits) << int(c.snow);
    }
}

}  // namespace

namespace {

class SetupMessageTest : public ScreenTest {
protected:
    void SetUp() override { Start(pc::scripted::Options{}, Generation::Setup_Program); }
};

TEST_F(SetupMessageTest, SlideMessageMeetsInTheMiddle) {
    const std::int64_t start = pc::scripted::now_us();
    Slide_Message("Saved");
    EXPECT_EQ(pc::scripted::text_at(1, 25, 80), Center_Text("Saved", 80));
    EXPECT_EQ(pc::scripted::attr_at(1, 25), Colour_Set.Reverse);
    // Each half of the row has 40 characters and moves one per step, so 40 steps of 18 ms take 720
    // ms.
    EXPECT_EQ(pc::scripted::now_us() - start, 40 * 18000);
    Slide_Message("");
    EXPECT_EQ(pc::scripted::text_at(1, 25, 80), std::string(80, ' '));
}

TEST_F(SetupMessageTest, SlideMessageHalvesComeFromTheEdges) {
    std::string line;
    // Exactly 80 characters, so centring adds no blanks and each screen column matches one index
    // of the line.
    for (int i = 0; i < 80; ++i) line += static_cast<char>('A' + i % 26);
    std::vector<std::string> frames;
    pc::scripted::on_present([&] { frames.push_back(pc::scripted::text_at(1, 25, 80)); });
    Slide_Message(line);
    ASSERT_EQ(frames.size(), 40u);
    // After step k the outer k characters of each half stand at the edges.
    for (std::size_t k = 1; k <= 40; ++k) {
        const std::string& f = frames[k - 1];
        // The left half enters with its right end first: at step 1, column 1 shows index 39 and
        // column 80 shows index 40. At step 40 the halves meet.
        EXPECT_EQ(f.substr(0, k), line.substr(40 - k, k)) << k;
        EXPECT_EQ(f.substr(80 - k, k), line.substr(40, k)) << k;
    }
}

TEST_F(SetupMessageTest, FatalMessageSirensAndExitsWithZero) {
    int status = pc::scripted::run([] {
        Fatal_Message("Disk full");
        // Reached only if Fatal_Message returned; the status 0 below shows that it ended the run.
        return 99;
    });
    EXPECT_EQ(status, 0);
    EXPECT_NE(pc::scripted::row_text(25).find("Disk full"), std::string::npos);
    EXPECT_GT(pc::scripted::tones().size(), 100u);
    EXPECT_EQ(pc::speaker_divisor(), 0);
}

}  // namespace
