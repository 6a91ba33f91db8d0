// The attribute editor's screen, its pointer and its colour steps.
#include <string>
#include <vector>

#include "screen/colours.h"
#include "screen/generation.h"
#include "setup/attribute_editor.h"
#include "setup_fixture.h"

namespace {

using pc::scripted::attr_at;
using pc::scripted::char_at;
using pc::scripted::text_at;

// The setup program's colour defaults in mode 3.
constexpr std::uint8_t Normal = 0x17, VidHigh = 0x1F, Reverse = 0x57, Blue = 0x10, Green = 0x20;

// Runs huepatch with scripted keys and inspects the screen the attribute editor has left when it
// waits for a key that never comes. Edit starts the PC, writes the files, queues the keys and runs
// the program, in that order; the tests then read cells, the pointer and the live colour fields.
// Expected colours are mostly built from the default constants above, not from Colour_Set, because
// stepping a colour changes Colour_Set while much of the screen keeps its old look.
class EditorTest : public SetupTest {
protected:
    // huepatch on a file of these bytes, with these keys; the run ends
    // when the keys run out, so the screen is the editor's at that wait.
    void Edit(const std::string& file, const std::vector<int>& keys, std::string_view help = {}) {
        // Started anew on each call, because table tests call Edit once per case.
        pc::scripted::start();
        Help_Data_Folder = "/nonexistent/zorbel";
        if (!file.empty()) Write_File("ZORBEL.VID", file);
        if (!help.empty()) Write_File("HUEPATCH.HLP", help);
        Push(keys);
        Run({"ZORBEL.VID"});
        // Running out of keys proves the program was still waiting; had it ended by itself, the
        // screen would not be the one the tests mean to read.
        ASSERT_TRUE(pc::scripted::exhausted()) << pc::scripted::render();
    }

    // Where the one "->" outside the Commands window stands; (0, 0) when
    // there is none.
    static std::pair<int, int> Pointer() {
        std::pair<int, int> at{0, 0};
        int count = 0;
        // Columns stop at 79 so that two characters fit in the row. The legend in the Commands
        // window contains "->" as well, also inside "<->", so columns above 42 on rows 10 to 19
        // are left out.
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column < 80; ++column)
                if (text_at(column, row, 2) == "->" && !(column > 42 && row >= 10 && row <= 19)) {
                    at = {column, row};
                    ++count;
                }
        // A second pointer means that a move did not wipe the old one.
        EXPECT_LE(count, 1) << pc::scripted::render();
        return at;
    }

    static void Expect_Text(int column, int row, std::string_view text, std::uint8_t attribute) {
        // The trace names the text and its place, since a failure inside this helper would
        // otherwise not show which call it came from.
        SCOPED_TRACE(std::string(text) + " at " + std::to_string(column) + "," + std::to_string(row));
        EXPECT_EQ(text_at(column, row, static_cast<int>(text.size())), text);
        for (int i = 0; i < static_cast<int>(text.size()); ++i)
            EXPECT_EQ(attr_at(column + i, row), attribute) << "column " << column + i;
    }
};

// Gives a 14-byte video file of default colours with one byte replaced; at must be below 14. The
// length is passed explicitly because the literal holds zero bytes, and the first, at index 3,
// would otherwise end the string.
std::string File_With(std::size_t at, char value) {
    std::string bytes("\x17\x1f\x57\x00\x10\x20\x30\x40\x50\x60\x70\xf0\x10\x00", 14);
    bytes[at] = value;
    return bytes;
}

TEST_F(EditorTest, TheScreenIsDrawnInTheColoursBeingEdited) {
    // An empty file argument means that no ZORBEL.VID is written, so the editor shows the built-in
    // defaults.
    Edit("", {});
    // The outer window: double line, Normal's foreground on Blue.
    EXPECT_EQ(char_at(1, 1), 0xC9);
    EXPECT_EQ(char_at(80, 1), 0xBB);
    EXPECT_EQ(char_at(1, 23), 0xBA);
    EXPECT_EQ(attr_at(1, 1), (Normal & 0x0F) | Blue);
    Expect_Text(25, 1, " Editing video file ZORBEL.VID ", Reverse);
    // The Commands window: single line on Green.
    EXPECT_EQ(char_at(42, 9), 0xDA);
    EXPECT_EQ(char_at(76, 20), 0xD9);
    EXPECT_EQ(attr_at(42, 9), (Normal & 0x0F) | Green);
    Expect_Text(54, 9, " Commands ", Reverse);
    EXPECT_EQ(attr_at(43, 11), Green);
    // The mask 0x8F keeps the blink bit and the foreground and drops the background: 0x17 becomes
    // 0x07, and on Green 0x27.
    const std::uint8_t on_green = (Normal & 0x8F) | Green;
    Expect_Text(45, 10, "-> Points to current attribute", on_green);
    Expect_Text(45, 12, "<Up>   - Attribute selector", on_green);
    Expect_Text(45, 14, "<Right>- Attribute selector", on_green);
    Expect_Text(45, 16, "<+>    - Increment Color", on_green);
    Expect_Text(45, 17, "<->    - Decrement color", on_green);
    Expect_Text(45, 18, "<Esc>  - Save changes & Exit", on_green);
    Expect_Text(45, 19, "<F1>   - HELP", on_green);
    // Headers and names.
    Expect_Text(3, 2, "Text Attributes", VidHigh);
    Expect_Text(7, 3, "Reference Name", Reverse);
    Expect_Text(30, 3, "Foreground", Reverse);
    Expect_Text(49, 3, "Background", Reverse);
    Expect_Text(67, 3, "Sample", Reverse);
    Expect_Text(9, 5, "Normal", Normal);
    Expect_Text(9, 7, "Reverse", Normal);
    Expect_Text(3, 10, "Background Attributes", VidHigh);
    Expect_Text(30, 11, "Background", Reverse);
    Expect_Text(9, 13, "Black", Normal);
    Expect_Text(9, 20, "White", Normal);
    Expect_Text(4, 22, "Value", Reverse);
    Expect_Text(27, 22, "Foreground", Reverse);
    Expect_Text(66, 22, "Background", Reverse);
    // The swatches on row 24.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(char_at(17 + 2 * i, 24), ' ');
        // These swatches are blanks, so the colour is in the high four bits of the attribute; they
        // stand on every second column from 17 to 47.
        EXPECT_EQ(attr_at(17 + 2 * i, 24), i * 16) << i;
    }
    for (int i = 0; i < 8; ++i) {
        // These are full blocks, so here the foreground gives the colour, on every second column
        // from 62 to 76.
        EXPECT_EQ(char_at(62 + 2 * i, 24), 0xDB);
        EXPECT_EQ(attr_at(62 + 2 * i, 24), i) << i;
    }
    // The first turn: markers, samples, the value and the pointer.
    Expect_Text(30, 5, "[        ]", 0x7F);
    // A marker shows the edited colour as its own background under bright white, so foreground 7
    // gives 0x7F. VidHigh's foreground 15 keeps only its low three bits there, again 7, and the
    // word High stands for the fourth.
    Expect_Text(30, 6, "[ High   ]", 0x7F);
    Expect_Text(30, 7, "[        ]", 0x7F);
    Expect_Text(49, 5, "[        ]", 0x1F);
    Expect_Text(49, 7, "[        ]", 0x5F);
    Expect_Text(67, 5, "NORMAL", Normal);
    Expect_Text(67, 6, "VIDHIGH", VidHigh);
    Expect_Text(67, 7, "REVERSE", Reverse);
    Expect_Text(30, 13, "[        ]", 0x0F);
    Expect_Text(30, 20, "[        ]", 0x7F);
    // The value under the pointer is Normal's whole attribute in hex, not just the foreground half
    // being edited.
    Expect_Text(4, 24, "17", 0x07);
    Expect_Text(27, 5, "->", (Normal & 0x8F) | Blue);
    EXPECT_EQ(text_at(1, 23, 80).find('*'), std::string::npos) << "no star before a step";
    EXPECT_EQ(text_at(1, 25, 80), std::string(80, ' '));
}

// The case names number the items: 1 to 3 are the foregrounds of Normal, VidHigh and Reverse at
// column 27, 4 to 6 their backgrounds at column 46, and 7 to 14 the backgrounds Black to White on
// rows 13 to 20.
TEST_F(EditorTest, TheSelectorMoves) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int column, row;   // where the pointer then stands
    };
    const int D = Key_Down, U = Key_Up, R = Key_Right, L = Key_Left;
    // Down from 3 skips the background column and lands on 7, but Up from 7 goes to 6, so Up does
    // not always undo Down.
    const Case cases[] = {
        {"start at Normal's foreground", {}, 27, 5},
        {"Up from 1 stays", {U}, 27, 5},
        {"Down to VidHigh", {D}, 27, 6},
        {"Down from 3 to Black", {D, D, D}, 27, 13},
        {"Down from 6 to Black", {R, D, D, D}, 27, 13},
        {"Down from 13 to White", {D, D, D, D, D, D, D, D, D, D}, 27, 20},
        {"Down from 14 stays", {D, D, D, D, D, D, D, D, D, D, D}, 27, 20},
        {"Up from 7 to Reverse's background", {D, D, D, U}, 46, 7},
        {"Right from 1 to 4", {R}, 46, 5},
        {"Right from 2 to 5", {D, R}, 46, 6},
        {"Right from 3 to 6", {D, D, R}, 46, 7},
        {"Right from 4 stays", {R, R}, 46, 5},
        {"Right from 7 stays", {D, D, D, R}, 27, 13},
        {"Left from 4 to 1", {R, L}, 27, 5},
        {"Left from 6 to 3", {R, D, D, L}, 27, 7},
        {"Left from 1 stays", {L}, 27, 5},
        {"Left from 8 stays", {D, D, D, D, L}, 27, 14},
        {"Up from 4 to 3", {R, U}, 27, 7},
        {"other keys only redraw", {'x', Key_Enter, Key_PgDn, -60}, 27, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit("", c.keys);
        EXPECT_EQ(Pointer(), std::make_pair(c.column, c.row));
        EXPECT_EQ(attr_at(c.column, c.row), (Normal & 0x8F) | Blue);
    }
}

// A step changes one half of the attribute and wraps within its sixteen values: 1F + gives 10,
// with the background untouched, and F0 + gives 00. The high half includes the blink bit, which is
// why 70 + gives 80.
TEST_F(EditorTest, TheColourStepsWrapAndCarryTheBlinkBit) {
    struct Case {
        const char* name;
        std::size_t byte;                 // of the file: the attribute stepped
        char before;
        std::vector<int> keys;
        std::uint8_t after;
        int star;                         // column of the one star on row 23
        int marker_column, marker_row;
        const char* marker;
        const char* value;                // at (4, 24): the value now
    };
    const int D = Key_Down, R = Key_Right;
    // The star stands above the swatch of the new colour. Foreground n is at 17 + 2n, so 9 gives
    // 35; a background uses its low three bits at 62 + 2n, so 90 gives 64, and 80 shares column 62
    // with 00.
    const Case cases[] = {
        {"Normal 1F + gives 10", 0, '\x1f', {'+'}, 0x10, 17, 30, 5, "[        ]", "10"},
        {"Normal 10 - gives 1F", 0, '\x10', {'-'}, 0x1F, 47, 30, 5, "[ High   ]", "1f"},
        {"two steps leave one star", 0, '\x17', {'+', '+'}, 0x19, 35, 30, 5, "[ High   ]", "19"},
        {"Reverse 70 + gives 80", 2, '\x70', {R, D, D, '+'}, 0x80, 62, 49, 7, "[ Blink  ]", "80"},
        {"Reverse 80 + gives 90", 2, '\x80', {R, D, D, '+'}, 0x90, 64, 49, 7, "[ Blink  ]", "90"},
        {"Reverse F0 + gives 00", 2, '\xf0', {R, D, D, '+'}, 0x00, 62, 49, 7, "[        ]", "00"},
        {"Reverse 80 - gives 70", 2, '\x80', {R, D, D, '-'}, 0x70, 76, 49, 7, "[        ]", "70"},
        {"Blue 10 + gives 20", 4, '\x10', {D, D, D, D, '+'}, 0x20, 66, 30, 14, "[        ]", "20"},
        {"White 70 + gives 80, black with blink", 10, '\x70', {D, D, D, D, D, D, D, D, D, D, '+'}, 0x80,
         62, 30, 20, "[ Blink  ]", "80"},
        {"VidHigh foreground 0F + gives 00", 1, '\x0f', {D, '+'}, 0x00, 17, 30, 6, "[        ]", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit(File_With(c.byte, c.before), c.keys);
        // The same index picks the byte in the file and the field in memory, so the table of
        // fields must follow the file's order. The field is read because the run stops before
        // anything is saved.
        EXPECT_EQ(*Video_File_Fields()[c.byte], c.after);
        const std::string stars = text_at(1, 23, 80);
        // Finding the same place from both ends proves there is exactly one star; columns count
        // from 1 and string positions from 0.
        EXPECT_EQ(stars.find('*'), static_cast<std::size_t>(c.star - 1)) << stars;
        EXPECT_EQ(stars.rfind('*'), static_cast<std::size_t>(c.star - 1)) << stars;
        // The star's background stays at the default Blue, even in the case that steps Blue itself
        // to 20.
        EXPECT_EQ(attr_at(c.star, 23), (0x07 & 0x8F) | Blue);
        EXPECT_EQ(text_at(c.marker_column, c.marker_row, 10), c.marker);
        // The hex digits are lower case, with a leading zero kept.
        EXPECT_EQ(text_at(4, 24, 2), c.value);
    }
}

TEST_F(EditorTest, SamplesShowTheirNewLookAndTheDrawnColoursStay) {
    // Blue's background up one, then Normal's foreground up one.
    Edit("", {Key_Down, Key_Down, Key_Down, Key_Down, '+', Key_Up, Key_Up, Key_Up, Key_Up, Key_Up,
              Key_Up, Key_Up, '+'});
    // The four Downs go from item 1 over 2, 3 and 7 to 8, which is Blue; the seven Ups come back
    // through 7, 6, 5, 4, 3 and 2 to Normal's foreground.
    EXPECT_EQ(Colour_Set.Blue, 0x20);
    EXPECT_EQ(Colour_Set.Normal, 0x18);
    EXPECT_EQ(attr_at(67, 5), 0x18) << "the sample";
    EXPECT_EQ(attr_at(30, 14), 0x2F) << "Blue's marker on the new background";
    // The fill, the frame and the labels keep the colours they were drawn in.
    EXPECT_EQ(attr_at(40, 12), Blue);
    // The constants still hold the starting colours, so these checks fail if a step repaints more
    // than the samples and markers.
    EXPECT_EQ(attr_at(1, 1), (Normal & 0x0F) | Blue);
    EXPECT_EQ(attr_at(9, 5), Normal);
    EXPECT_EQ(attr_at(45, 12), (Normal & 0x8F) | Green);
}

TEST_F(EditorTest, HelpAndBackKeepsTheEditorAndItsPointer) {
    // This run without help is the reference: the later one that opens and leaves the help must
    // end with the same rows and pointer.
    Edit("", {Key_Down});
    std::string before;
    for (int row = 1; row <= 25; ++row) before += pc::scripted::row_bytes(row);
    const auto pointer = Pointer();

    const std::string_view help = "What the items mean\r\n";
    // Without an Esc the run ends inside the viewer, which leaves the help on the screen.
    Edit("", {Key_Down, Key_F1}, help);
    EXPECT_EQ(text_at(2, 2, 19), "What the items mean") << "the help shows";
    EXPECT_NE(text_at(1, 1, 80).find(" Using HUEPATCH "), std::string::npos);

    Edit("", {Key_Down, Key_F1, Key_Esc}, help);
    std::string after;
    for (int row = 1; row <= 25; ++row) after += pc::scripted::row_bytes(row);
    EXPECT_EQ(after, before);
    EXPECT_EQ(Pointer(), pointer);
    // Help_File itself leaves Key_Esc in Last_Key; by the time the editor waits again it must hold
    // Key_Enter.
    EXPECT_EQ(Last_Key, Key_Enter) << "the help's Esc does not end the editor";

    // A second Esc then ends the editor: the snow prompt follows.
    Edit("", {Key_Down, Key_F1, Key_Esc, Key_Esc}, help);
    EXPECT_EQ(text_at(3, 24, 34), "Snow Checking (Y - On, N - Off) : ");
    EXPECT_EQ(attr_at(3, 24), Normal);
}

}  // namespace
