// Framed windows: frame, interior, shadow and title placement.
#include <string>

#include "screen/window.h"
#include "screen_fixture.h"

namespace {

using pc::scripted::attr_at;
using pc::scripted::char_at;
using pc::scripted::render;
using pc::scripted::text_at;

// Draws framed windows on the scripted screen and reads single cells back, characters and
// attributes apart, to pin where Draw_Window puts the frame, the fill, the shadow and the title.
// The size of the style number picks the box characters, and a negative one asks for a shadow. The
// letters pick the colours of frame and title, and an optional third letter places the title.
class WindowTest : public ScreenTest {};

TEST_F(WindowTest, CommandsWindowOnColourScreen) {
    // Width and height include the frame: the right edge is 42 + 35 - 1 = 76 and the bottom row 9
    // + 12 - 1 = 20.
    Draw_Window(42, 9, 35, 12, 1, "NR", "Commands", 0x20);
    EXPECT_EQ(char_at(42, 9), 0xDA);
    EXPECT_EQ(char_at(76, 9), 0xBF);
    EXPECT_EQ(char_at(42, 20), 0xC0);
    EXPECT_EQ(char_at(76, 20), 0xD9);
    EXPECT_EQ(char_at(43, 20), 0xC4);
    EXPECT_EQ(char_at(42, 15), 0xB3);
    EXPECT_EQ(char_at(76, 15), 0xB3);
    for (int r = 9; r <= 20; ++r) {
        // The frame takes Normal's foreground, 7, on the window's background 0x20.
        EXPECT_EQ(attr_at(42, r), 0x27) << r;
        EXPECT_EQ(attr_at(76, r), 0x27) << r;
    }
    for (int r = 10; r <= 19; ++r)
        for (int c = 43; c <= 75; ++c) {
            ASSERT_EQ(char_at(c, r), ' ');
            ASSERT_EQ(attr_at(c, r), 0x20);
        }
    // The title gets a blank on each side, ten characters here, and is centred: 42 + (35 - 10) / 2
    // = 54, rounded down.
    EXPECT_EQ(text_at(54, 9, 10), " Commands ") << render();
    EXPECT_EQ(attr_at(54, 9), Colour_Set.Reverse);
    EXPECT_EQ(attr_at(63, 9), Colour_Set.Reverse);
    EXPECT_EQ(attr_at(64, 9), 0x27);
    EXPECT_EQ(Colour_Set.Current_Background, 0x20);
    // No shadow without a negative style.
    EXPECT_EQ(attr_at(41, 10), 0x07);
}

TEST_F(WindowTest, ShadowFallsLowerLeft) {
    Put_Text(41, 21, 0x1E, "S");
    Draw_Window(42, 9, 35, 12, -1, "NR", "Commands", 0x20);
    // The shadow is the window moved one column left and one row down, so it starts at row 10 and
    // its bottom row ends short of the window's right edge.
    for (int r = 10; r <= 21; ++r) EXPECT_EQ(attr_at(41, r), 0x08) << r;
    EXPECT_EQ(attr_at(41, 9), 0x07);
    for (int c = 42; c <= 74; ++c) EXPECT_EQ(attr_at(c, 21), 0x08) << c;
    EXPECT_EQ(attr_at(75, 21), 0x07);
    EXPECT_EQ(char_at(41, 21), 'S');   // characters under the shadow stay
    EXPECT_EQ(char_at(42, 9), 0xDA);
}

TEST_F(WindowTest, TitleAlignmentAndBlankTitle) {
    Draw_Window(10, 2, 30, 5, 2, "NRL", "Hi", 0x10);
    // L starts the padded title two columns in from the corner, which leaves one border character
    // before it at column 11.
    EXPECT_EQ(text_at(12, 2, 4), " Hi ");
    EXPECT_EQ(char_at(11, 2), 0xCD);
    Draw_Window(10, 8, 30, 5, 2, "NRr", "Hi", 0x10);
    EXPECT_EQ(text_at(34, 8, 4), " Hi ");   // ends at column + width - 3
    EXPECT_EQ(char_at(38, 8), 0xCD);
    EXPECT_EQ(char_at(39, 8), 0xBB);
    Draw_Window(10, 14, 30, 5, 2, "NR", " \t  ", 0x10);
    EXPECT_EQ(text_at(10, 14, 30), "\xC9" + std::string(28, '\xCD') + "\xBB");
    // Leading and trailing blanks of a title are dropped.
    Draw_Window(10, 20, 30, 5, 2, "NR", "  ab  ", 0x10);
    EXPECT_EQ(text_at(23, 20, 4), " ab ");
}

TEST_F(WindowTest, BoxStyles) {
    struct Case {
        int style;
        const char* corners;   // top-left, top-right, bottom-left, bottom-right, vertical, horizontal
    };
    const Case cases[] = {{0, "\xB0\xB0\xB0\xB0\xB0\xB0"}, {1, "\xDA\xBF\xC0\xD9\xB3\xC4"},
                          {2, "\xC9\xBB\xC8\xBC\xBA\xCD"}, {3, "++++|-"},
                          {4, "++++|="},                   {5, "******"}};
    for (const Case& c : cases) {
        Clear_Screen();
        Draw_Window(5, 5, 6, 4, c.style, "NN", "", 0x07);
        // The six cells are read in the order of the corners string; a 6 by 4 window at (5, 5)
        // ends at column 10 and row 8.
        std::string got = {static_cast<char>(char_at(5, 5)), static_cast<char>(char_at(10, 5)),
                           static_cast<char>(char_at(5, 8)), static_cast<char>(char_at(10, 8)),
                           static_cast<char>(char_at(5, 6)), static_cast<char>(char_at(6, 5))};
        EXPECT_EQ(got, c.corners) << "style " << c.style;
    }
}

TEST_F(WindowTest, SmallestWindowIsFourCorners) {
    // With no room for borders or fill, only the corners may be written; column 7 shows that
    // nothing ran past the width.
    Draw_Window(5, 5, 2, 2, 1, "NN", "", 0x30);
    EXPECT_EQ(text_at(5, 5, 2), "\xDA\xBF");
    EXPECT_EQ(text_at(5, 6, 2), "\xC0\xD9");
    EXPECT_EQ(char_at(7, 5), ' ');
}

TEST_F(WindowTest, MonochromeFrameKeepsLetterAttribute) {
    Start(pc::scripted::Options{.mode = 7});
    Draw_Window(5, 5, 10, 4, 1, "HN", "T", 0x70);
    // In mode 7 the background argument 0x70 is not mixed into the frame: H gives the plain
    // VidHigh attribute.
    EXPECT_EQ(attr_at(5, 5), Colour_Set.VidHigh);
    EXPECT_EQ(attr_at(5, 6), 0x0F);
}

TEST_F(WindowTest, UnknownLetterFallsBackToNormal) {
    Draw_Window(5, 5, 10, 4, 1, "XQ", "T", 0x30);
    // The frame still takes the window's background, while the title, whose first cell is 5 + (10
    // - 3) / 2 = 8, gets Normal whole.
    EXPECT_EQ(attr_at(5, 5), (Colour_Set.Normal & 0x0F) | 0x30);
    EXPECT_EQ(attr_at(8, 5), Colour_Set.Normal);
}

TEST_F(WindowTest, OverlongTitleStaysOnTheFrame) {
    Draw_Window(5, 5, 10, 4, 1, "NR", "A very long window title", 0x30);
    // The window spans columns 5 to 14, so the cells on both sides of it must stay blank.
    EXPECT_EQ(char_at(4, 5), ' ');
    EXPECT_EQ(char_at(15, 5), ' ');
    EXPECT_EQ(char_at(5, 5), ' ');   // the padded title covers the top border
}

TEST_F(WindowTest, SetupProgramHasNoShadow) {
    Start(pc::scripted::Options{}, Generation::Setup_Program);
    // The same call as in the shadow test, but under Setup_Program the negative style gives only
    // its single-line frame.
    Draw_Window(42, 9, 35, 12, -1, "NR", "Commands", 0x20);
    EXPECT_EQ(attr_at(41, 10), 0x07);
    EXPECT_EQ(attr_at(50, 21), 0x07);
    EXPECT_EQ(char_at(42, 9), 0xDA);
}

}  // namespace
