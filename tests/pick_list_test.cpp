// The pop-up pick list: geometry, junctions, keys, letter search, scrolling.
#include <string>
#include <vector>

#include "fields/pick_list.h"
#include "screen/window.h"
#include "screen_fixture.h"

namespace {

using pc::scripted::attr_at;
using pc::scripted::char_at;
using pc::scripted::push_keys;
using pc::scripted::push_text;
using pc::scripted::render;
using pc::scripted::run;
using pc::scripted::text_at;

// Drives the pick list with scripted keys and checks the line it leaves, the key that ended it and
// the cells it drew. Keys are queued first, then the list runs until one of them closes it; the
// line goes in as the starting highlight and comes out as the final one. The drawn list stays on
// the scripted screen after it closes, so positions are checked afterwards. PickListScrollTest
// adds lists longer than the box, and some tests hand over choices already split, through
// Pick_Choices.
constexpr std::string_view Main_Choices = "WordPerfect~Lotus 1-2-3~Printer Utilites~Disk Utilities";

class PickListTest : public ScreenTest {
protected:
    // Runs the list once on the given keys; the result is 1 for true.
    int Pick(std::int16_t& line, std::string_view choices, int style = -1,
             std::string_view title = "MAIN") {
        // run also gives 0 when the script runs out of keys, so each script should finish with a
        // key that closes the list.
        return run([&] { return Pick_List(line, style, title, choices, Colour_Set.Blue) ? 1 : 0; });
    }
};

TEST_F(PickListTest, FourChoicesGeometry) {
    std::int16_t line = 2;
    const std::uint8_t background = Colour_Set.Current_Background;
    push_keys({Key_Enter});
    // The longest choice has 16 characters, plus 2 for the frame: W 18, at column (80 - 18) / 2 +
    // 1 = 32. Four choices and two frame rows give H 6. The title box adds two rows, since both
    // boxes share row 11, and (25 - 8) / 2 + 1 rounds down to row 9.
    ASSERT_EQ(Pick(line, Main_Choices), 1);
    // W 18, H 6 at column 32, row 9: title box rows 9-11, list box 11-16.
    EXPECT_EQ(char_at(32, 9), 0xDA) << render();
    EXPECT_EQ(char_at(49, 9), 0xBF);
    // The shared row has tees instead of corners, because the title box ends where the list box
    // begins.
    EXPECT_EQ(char_at(32, 11), 0xC3);
    EXPECT_EQ(char_at(49, 11), 0xB4);
    EXPECT_EQ(char_at(32, 16), 0xC0);
    EXPECT_EQ(char_at(49, 16), 0xD9);
    EXPECT_EQ(char_at(32, 17), ' ');
    EXPECT_EQ(text_at(33, 10, 16), "      MAIN      ");
    // The mask 0x8F clears the three background bits and keeps the foreground and the top bit; the
    // window's background is then put in.
    EXPECT_EQ(attr_at(39, 10), (Colour_Set.VidHigh & 0x8F) | Colour_Set.Blue);
    EXPECT_EQ(attr_at(32, 11), (Colour_Set.Normal & 0x8F) | Colour_Set.Blue);
    // Choices are centred: 11 letters in 16 cells leave 5 blanks, and the odd one goes to the
    // right.
    EXPECT_EQ(text_at(33, 12, 16), "  WordPerfect   ");
    EXPECT_EQ(text_at(33, 15, 16), " Disk Utilities ");
    // The highlight is the whole row in Reverse; the others on the window.
    for (int c = 33; c <= 48; ++c) {
        EXPECT_EQ(attr_at(c, 13), Colour_Set.Reverse) << c;
        EXPECT_EQ(attr_at(c, 12), (Colour_Set.Normal & 0x8F) | Colour_Set.Blue) << c;
    }
    // The shadow of style -1 falls to the lower left.
    EXPECT_EQ(attr_at(31, 12), 0x08);
    EXPECT_EQ(Colour_Set.Current_Background, background) << "the background comes back";
}

TEST_F(PickListTest, JunctionsFollowTheStyle) {
    struct Case {
        int style;
        std::uint8_t left, right;
    };
    // The sign of the style does not change the junctions: -2 and 2 both expect double-line ones.
    const Case cases[] = {{1, 0xC3, 0xB4}, {-2, 0xCC, 0xB9}, {2, 0xCC, 0xB9}, {3, '+', '+'}};
    for (const Case& c : cases) {
        Clear_Screen();
        std::int16_t line = 1;
        push_keys({Key_Enter});
        Pick(line, Main_Choices, c.style);
        EXPECT_EQ(char_at(32, 11), c.left) << c.style;
        EXPECT_EQ(char_at(49, 11), c.right) << c.style;
    }
}

TEST_F(PickListTest, MovementKeys) {
    struct Case {
        std::int16_t start;
        std::vector<int> keys;
        std::int16_t line;
    };
    // A start outside the list is allowed: Down from 0 gives 1, and End from 9 gives 4. A letter
    // searches on from the highlight in either case and wraps, so 'd' then 'p' goes to 4 and round
    // to 3; with no match, as for 'x', the line stays.
    const Case cases[] = {
        {1, {Key_Up}, 1},
        {4, {Key_Down}, 4},
        {2, {Key_Down, Key_Down}, 4},
        {3, {Key_Home}, 1},
        {3, {Key_PgUp}, 1},
        {1, {Key_End}, 4},
        {1, {Key_PgDn}, 4},
        {0, {Key_Home}, 1},
        {9, {Key_End}, 4},
        {0, {Key_Down}, 1},
        {1, {'p'}, 3},
        {3, {'W'}, 1},
        {1, {'w'}, 1},
        {1, {'x'}, 1},
        {1, {'d', 'p'}, 3},
    };
    for (const Case& c : cases) {
        std::int16_t line = c.start;
        for (int key : c.keys) pc::scripted::push_key(key);
        pc::scripted::push_key(Key_Enter);
        EXPECT_EQ(Pick(line, Main_Choices), 1);
        EXPECT_EQ(line, c.line) << "from line " << c.start << ", first key " << c.keys[0];
    }
}

TEST_F(PickListTest, EndingKeys) {
    struct Case {
        int key;
        int result;
    };
    // Esc alone gives false here. Even a space or key 200, which begin no choice, end the list
    // with true, and the caller reads Last_Key to tell them apart.
    const Case cases[] = {{Key_Enter, 1}, {Key_F2, 1}, {' ', 1}, {Key_Tab, 1},
                          {Key_F1, 1},    {200, 1},    {Key_Esc, 0}};
    for (const Case& c : cases) {
        std::int16_t line = 1;
        push_keys({Key_Down, c.key});
        EXPECT_EQ(Pick(line, Main_Choices), c.result) << c.key;
        EXPECT_EQ(Last_Key, c.key);
        EXPECT_EQ(line, 2) << "the line survives the ending key " << c.key;
    }
}

TEST_F(PickListTest, LetterSearchWrapsAndSkipsLeadingBlank) {
    std::int16_t line = 1;
    push_text("s");
    push_keys({Key_Enter});
    Pick(line, "Set Font~Select Network Printer");
    EXPECT_EQ(line, 2);
    push_text("s");
    push_keys({Key_Enter});
    Pick(line, "Set Font~Select Network Printer");
    EXPECT_EQ(line, 1);
    line = 1;
    push_text("b");
    push_keys({Key_Enter});
    Pick(line, "alpha~ beta~beta");
    EXPECT_EQ(line, 3) << "a choice beginning with a blank is never found";
}

TEST_F(PickListTest, LongTitleAndChoicesAreCutToTheScreen) {
    const std::string long_choice(100, 'x');
    std::int16_t line = 1;
    push_keys({Key_Enter});
    Pick(line, "a~" + long_choice, -1, std::string(90, 't'));
    // Two choices: H 4, so the title box starts on row 10.
    EXPECT_EQ(char_at(1, 10), 0xDA) << render();
    EXPECT_EQ(char_at(80, 10), 0xBF);
    EXPECT_EQ(text_at(2, 11, 78), std::string(78, 't'));
    // The second choice is on row 14: the title box takes rows 10 to 12 and the choices follow
    // from 13. The 78 characters are the 80 columns less the two frame sides.
    EXPECT_EQ(text_at(2, 14, 78), std::string(78, 'x'));
    EXPECT_EQ(char_at(80, 14), 0xB3);
}

TEST_F(PickListTest, EmptyChoiceTextShowsOneEmptyLine) {
    std::int16_t line = 1;
    push_keys({Key_Down, Key_Enter});
    // Empty text counts as one empty choice, so Down has nowhere to go and Enter still returns
    // true.
    EXPECT_EQ(Pick(line, ""), 1);
    EXPECT_EQ(line, 1);
    // Width 6 from the title, height 3: one row, row 14.
    EXPECT_EQ(char_at(38, 11), 0xDA) << render();
    EXPECT_EQ(char_at(38, 15), 0xC0);
    EXPECT_EQ(attr_at(39, 14), Colour_Set.Reverse);
}

TEST_F(PickListTest, OutOfRangeLineHighlightsNothing) {
    std::int16_t line = 7;
    push_keys({Key_Enter});
    Pick(line, Main_Choices);
    for (int row = 12; row <= 15; ++row) EXPECT_NE(attr_at(40, row), Colour_Set.Reverse) << row;
    EXPECT_EQ(line, 7);
}

// A long section keeps every choice reachable in an 18-row box.
class PickListScrollTest : public PickListTest {
protected:
    std::string Numbered(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += (i > 1 ? "~Choice " : "Choice ") + std::to_string(i);
        return text;
    }
};

TEST_F(PickListScrollTest, EndShowsTheLastChoiceInsideTheFrame) {
    const std::string choices = Numbered(30);
    std::int16_t line = 1;
    push_keys({Key_End, Key_Enter});
    Pick(line, choices);
    EXPECT_EQ(line, 30);
    // W 11 at column 35, H 20: title box rows 2-4, choices on rows 5 to 22.
    EXPECT_EQ(char_at(35, 23), 0xC0) << render();
    EXPECT_EQ(text_at(36, 22, 9), "Choice 30");
    EXPECT_EQ(attr_at(36, 22), Colour_Set.Reverse);
    // The box shows 18 choices, so with 30 at the bottom the top one is 30 - 18 + 1 = 13.
    EXPECT_EQ(text_at(36, 5, 9), "Choice 13");
    // The arrows replace cells of the right frame, column 35 + 11 - 1 = 45: character 24 on the
    // first row for more above, 25 on the last row for more below.
    EXPECT_EQ(char_at(45, 5), 24) << "more above";
    EXPECT_EQ(char_at(45, 22), 0xB3) << "nothing below";
    for (int row = 24; row <= 25; ++row) EXPECT_EQ(text_at(36, row, 6), std::string(6, ' ')) << row;
}

TEST_F(PickListScrollTest, DownPastTheBoxScrollsByOne) {
    const std::string choices = Numbered(30);
    std::int16_t line = 18;
    push_keys({Key_Down, Key_Enter});
    Pick(line, choices);
    EXPECT_EQ(line, 19);
    // The trailing blank matters: it tells "Choice 2" from "Choice 20" and the others that begin
    // alike.
    EXPECT_EQ(text_at(36, 5, 9), "Choice 2 ") << render();
    EXPECT_EQ(text_at(36, 22, 9), "Choice 19");
    EXPECT_EQ(char_at(45, 5), 24);
    EXPECT_EQ(char_at(45, 22), 25);
    line = 19;
    push_keys({Key_Home, Key_Enter});
    Pick(line, choices);
    EXPECT_EQ(text_at(36, 5, 9), "Choice 1 ") << render();
    EXPECT_EQ(char_at(45, 5), 0xB3);
    EXPECT_EQ(char_at(45, 22), 25);
}

TEST_F(PickListScrollTest, LetterSearchReachesHiddenChoices) {
    std::string choices = Numbered(25) + "~Zebra";
    std::int16_t line = 1;
    push_keys({'z', Key_Enter});
    Pick(line, choices);
    EXPECT_EQ(line, 26);
    // Five letters centred in the nine cells of "Choice 25" start two cells in, at column 38.
    EXPECT_EQ(text_at(38, 22, 5), "Zebra") << render();
}

TEST_F(PickListScrollTest, LineNumberNeverPassesSixteenBits) {
    std::vector<std::string> texts(40000, "x");
    texts[32766] = "Last";
    texts[39999] = "Beyond";
    // The views point into texts, which must stay alive and unchanged while the list runs.
    const std::vector<std::string_view> choices(texts.begin(), texts.end());
    struct Case {
        std::vector<int> keys;
        std::int16_t line;
    };
    const Case cases[] = {
        {{Key_End}, 32767},
        {{Key_End, Key_Down}, 32767},
        {{Key_PgDn, Key_Up}, 32766},
        {{'b'}, 1},
        {{'l'}, 32767},
    };
    for (const Case& c : cases) {
        std::int16_t line = 1;
        for (int key : c.keys) pc::scripted::push_key(key);
        pc::scripted::push_key(Key_Enter);
        run([&] { return Pick_Choices(line, -1, "T", choices, Colour_Set.Blue) ? 1 : 0; });
        EXPECT_EQ(line, c.line) << "first key " << c.keys[0];
    }
    EXPECT_EQ(text_at(39, 22, 4), "Last") << render();
    EXPECT_EQ(char_at(43, 22), 0xB3) << "nothing below the last reachable choice";
}

TEST_F(PickListTest, TildeInsideAChoiceStaysWithPickChoices) {
    // Pick_Choices takes choices already split, so a tilde here is plain text and not a separator
    // as in Pick_List.
    const std::vector<std::string_view> choices = {"Copy ~/docs", "Quit"};
    std::int16_t line = 1;
    push_keys({Key_Down, Key_Enter});
    run([&] { return Pick_Choices(line, -1, "T", choices, Colour_Set.Blue) ? 1 : 0; });
    EXPECT_EQ(line, 2);
}

TEST_F(PickListTest, CursorShapeComesBack) {
    Set_Cursor_Shape(0x0607);
    std::int16_t line = 1;
    push_keys({Key_Esc});
    EXPECT_EQ(Pick(line, Main_Choices), 0);
    // Hide_Cursor returns the shape in force before it hides the cursor, which here is the one the
    // list put back.
    EXPECT_EQ(Hide_Cursor(), 0x0607);
}

}  // namespace
