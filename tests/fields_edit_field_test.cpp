// The one-line field editor: the key table, options, refusals, scrolling
// inside a margin, the hook and the older editor of the video setup program.
#include <string>
#include <vector>

#include "fields/edit_field.h"
#include "fields_fixture.h"
#include "screen/colours.h"
#include "screen/output.h"

namespace {

// Queues scripted keys, runs Edit_Field on a scripted screen, and compares the stored value,
// cursor, Last_Key, message line, tones and screen cells with the expected ones. A stream without
// an ending key stops the run in mid-edit, which is how some tests look at a field still being
// edited. Options, margin and hook are globals the editor reads, so they are set after SetUp,
// which puts them back to their start values. The last tests put the setup program's generation
// through the same helper.
constexpr int Column = 10;
constexpr int Row = 5;

struct Edit_Result {
    std::string value;
    int last_key = 0;
    int cursor = 0;   // cursor column minus the field's first column
};

class EditFieldTest : public FieldTest {
protected:
    // Takes value by copy and hands it back in the result, so a table row can be passed as it is.
    // The field starts where the cursor stands, so Set_Cursor has to come before Edit_Field.
    Edit_Result Edit(int width, std::string_view allowed, std::string value,
                     const std::vector<int>& keys, int column = Column, int row = Row) {
        Push(keys);
        Edit_Result result;
        run([&] {
            Set_Cursor(column, row);
            Edit_Field(width, allowed, value);
            result.cursor = Cursor_Column() - column;
            return 0;
        });
        result.value = value;
        result.last_key = Last_Key;
        return result;
    }
};

// The default of last_key lets a row leave it out when Enter ends the edit; it has to stay the
// last member for that.
struct Key_Case {
    const char* name;
    int width;
    std::uint8_t options;
    std::string value;
    std::vector<int> keys;
    std::string expected;
    int cursor;
    int last_key = Key_Enter;
};

// Typing replaces the character under the cursor, which starts on the first place and, without
// Auto_Exit, stays on the last one. In the second row End stands on the c of "abc", x replaces it,
// the cursor cannot move on, and y replaces x: "aby" with the cursor at 2. The Auto_Exit rows hold
// no Enter, yet expect Key_Enter as the last key.
const Key_Case Key_Cases[] = {
    {"typing into an empty field", 5, 0, "", {'a', 'b', Key_Enter}, "ab", 2},
    {"full field: the last place is typed over", 3, 0, "abc", {Key_End, 'x', 'y', Key_Enter}, "aby", 2},
    {"full field typed through", 3, 0, "", {'a', 'b', 'c', 'd', 'e', Key_Enter}, "abe", 2},
    {"width 1: Backspace empties", 1, 0, "a", {Key_Backspace, Key_Enter}, "", 0},
    {"width 1: each character replaces the one", 1, 0, "a", {'b', 'c', Key_Enter}, "c", 0},
    {"End on a full field stands on its last character", 4, 0, "abcd", {Key_End, Key_Enter}, "abcd", 3},
    {"End on a short value stands behind it", 6, 0, "ab", {Key_End, Key_Enter}, "ab", 2},
    {"End ignores trailing blanks even with Raw", 6, Raw, "ab  ", {Key_End, Key_Enter}, "ab", 2},
    {"Right beyond the end pads with blanks", 6, 0, "ab", {Key_Right, Key_Right, Key_Right, Key_Right, 'x', Key_Enter}, "ab  x", 5},
    {"Right stops at the last column", 3, 0, "", {Key_Right, Key_Right, Key_Right, Key_Right, Key_Enter}, "", 2},
    {"a trailing blank vanishes", 6, 0, "ab", {Key_End, ' ', Key_Enter}, "ab", 3},
    {"a blank between words stays", 6, 0, "ab", {Key_End, ' ', 'c', Key_Enter}, "ab c", 4},
    {"Raw keeps trailing blanks", 6, Raw, "ab", {Key_End, ' ', ' ', Key_Enter}, "ab  ", 4},
    {"Raw takes Tab as a character", 6, Raw, "ab", {Key_End, Key_Tab, Key_Enter}, "ab\t", 3},
    {"Raw takes control characters", 6, Raw, "", {1, 200, Key_Enter}, "\x01\xC8", 2},
    {"Home then typing", 5, 0, "abc", {Key_End, Key_Home, 'x', Key_Enter}, "xbc", 1},
    {"Left stops at the first column", 5, 0, "abc", {Key_Left, Key_Right, Key_Left, Key_Left, 'x', Key_Enter}, "xbc", 1},
    {"Ins opens a blank at the cursor", 6, 0, "abcd", {Key_Right, Key_Right, Key_Ins, 'X', Key_Enter}, "abXcd", 3},
    {"Ins does nothing on a full field", 3, 0, "abc", {Key_Ins, Key_Enter}, "abc", 0},
    {"Ins beyond the end appends nothing lasting", 6, 0, "ab", {Key_Right, Key_Right, Key_Right, Key_Ins, Key_Enter}, "ab", 3},
    {"Del takes the character under the cursor", 6, 0, "abcd", {Key_Right, Key_Del, Key_Enter}, "acd", 1},
    {"Del beyond the end does nothing", 6, 0, "ab", {Key_End, Key_Del, Key_Enter}, "ab", 2},
    {"Backspace deletes before the cursor", 6, 0, "abcd", {Key_End, Key_Backspace, Key_Enter}, "abc", 3},
    {"Backspace in the middle", 6, 0, "abcd", {Key_Right, Key_Right, Key_Backspace, Key_Enter}, "acd", 1},
    {"Backspace at the start does nothing", 6, 0, "abc", {Key_Backspace, Key_Enter}, "abc", 0},
    {"Backspace on the last place of a full field", 3, 0, "abc", {Key_End, Key_Backspace, Key_Backspace, Key_Enter}, "a", 1},
    {"Ctrl+Backspace empties and goes home", 5, 0, "abc", {Key_End, Key_Ctrl_Backspace, 'x', Key_Enter}, "x", 1},
    {"Clear_First: a first character replaces the value", 5, Clear_First, "123", {'5', Key_Enter}, "5", 1},
    {"Clear_First: only the first key counts", 5, Clear_First, "123", {Key_Right, '5', Key_Enter}, "153", 2},
    {"Clear_First: a refused control key keeps the first-key state", 5, Clear_First, "123", {1, '5', Key_Enter}, "5", 1},
    {"Upper_Case stores capitals", 5, Upper_Case, "", {'a', 'B', '1', 'z', Key_Enter}, "AB1Z", 4},
    {"Auto_Exit ends on the last place", 3, Auto_Exit, "", {'a', 'b', 'c', 'd'}, "abc", 2},
    {"Auto_Exit keeps a typed trailing blank", 3, Auto_Exit, "ab", {Key_End, ' '}, "ab ", 2},
    {"Auto_Exit with Upper_Case", 1, Auto_Exit | Upper_Case, "", {'q'}, "Q", 0},
    {"a value longer than the field keeps its tail", 4, 0, "abcdefgh", {Key_Enter}, "abcdefgh", 0},
    {"End on a long value stays inside the field", 4, 0, "abcdefgh", {Key_End, 'x', 'y', Key_Enter}, "abcyefgh", 3},
    {"Up ends the edit", 5, 0, "ab", {'x', Key_Up}, "xb", 1, Key_Up},
    {"Down ends the edit", 5, 0, "ab", {Key_Down}, "ab", 0, Key_Down},
    {"PgUp ends the edit", 5, 0, "ab", {Key_PgUp}, "ab", 0, Key_PgUp},
    {"PgDn ends the edit", 5, 0, "ab", {Key_PgDn}, "ab", 0, Key_PgDn},
    {"Tab ends the edit", 5, 0, "ab", {Key_Tab}, "ab", 0, Key_Tab},
    {"Esc ends the edit", 5, 0, "ab", {'c', Key_Esc}, "cb", 1, Key_Esc},
    {"a function key ends the edit", 5, 0, "ab", {Key_F1}, "ab", 0, Key_F1},
};

TEST_F(EditFieldTest, KeyTable) {
    for (const Key_Case& c : Key_Cases) {
        // A fresh start for each row: otherwise the d that the first Auto_Exit row leaves queued
        // would be typed into the next one. Field_Options is set afterwards because SetUp resets
        // it.
        SetUp();
        Field_Options = c.options;
        const Edit_Result r = Edit(c.width, "", c.value, c.keys);
        EXPECT_FALSE(exhausted()) << c.name;
        EXPECT_EQ(r.value, c.expected) << c.name << "\n" << render();
        EXPECT_EQ(r.cursor, c.cursor) << c.name;
        EXPECT_EQ(r.last_key, c.last_key) << c.name;
        // A value that starts out longer than the field is not cut: with width 4 and the 8
        // characters of "abcdefgh" the bound is 8.
        EXPECT_LE(r.value.size(), std::max<std::size_t>(static_cast<std::size_t>(c.width), c.value.size()))
            << c.name;
    }
}

TEST_F(EditFieldTest, AutoExitLeavesLaterKeysQueued) {
    Field_Options = Auto_Exit;
    const Edit_Result r = Edit(2, "", "", {'a', 'b', 'c'});
    EXPECT_EQ(r.value, "ab");
    EXPECT_EQ(r.last_key, Key_Enter);
    EXPECT_EQ(pc::scripted::keys_left(), 1u);
}

TEST_F(EditFieldTest, DrawnReverseWhileEditingAndVidHighAfter) {
    // With no ending key the run stops while the editor waits for a second key, so the cells still
    // have their editing colours.
    Push({'x'});
    std::string value = "abc";
    run([&] {
        Set_Cursor(Column, Row);
        Edit_Field(5, "", value);
        return 0;
    });
    ASSERT_TRUE(exhausted());
    EXPECT_EQ(text_at(Column, Row, 5), "xbc  ") << render();
    for (int c = Column; c < Column + 5; ++c) EXPECT_EQ(attr_at(c, Row), Colour_Set.Reverse) << c;
    EXPECT_EQ(Cursor_Column(), Column + 1);

    SetUp();
    value = "abcdefgh";
    Edit(5, "", value, {Key_Enter});
    EXPECT_EQ(text_at(Column, Row, 6), "abcde ");
    for (int c = Column; c < Column + 5; ++c) EXPECT_EQ(attr_at(c, Row), Colour_Set.VidHigh) << c;
    EXPECT_NE(attr_at(Column + 5, Row), Colour_Set.VidHigh);
}

struct Allowed_Case {
    std::string allowed;
    std::string shown;
};

TEST_F(EditFieldTest, RefusedCharacterNamesTheAllowedOnes) {
    // Too long to be given in full: 47 characters and three dots make 50. With the 21 characters
    // before the list and the 10 after it that is 81, so the closing full stop falls off the line.
    const std::string fifty_nine(59, 'a');
    // The fiftieth character is a blank here, and the list then ends after its 49 letters, without
    // dots: 21 + 49 + 10 = 80 just fits.
    const std::string blank_fiftieth = std::string(49, 'b') + "  cc";
    const Allowed_Case cases[] = {
        {"0123456789", "0123456789"},
        {fifty_nine, std::string(47, 'a') + "..."},
        {blank_fiftieth, std::string(49, 'b')},
    };
    for (const auto& c : cases) {
        SetUp();
        // Nothing follows the refused key, because a further character would clear the message
        // before it could be read.
        Push({'x'});
        std::string value = "1";
        run([&] {
            Set_Cursor(Column, Row);
            Edit_Field(5, c.allowed, value);
            return 0;
        });
        // The message line holds 80 characters.
        const std::string message = "Bad entry 'x', only '" + c.shown + "' allowed.";
        EXPECT_EQ(Message_Line(), message.substr(0, 80)) << render();
        EXPECT_EQ(Tones_At(100), 1);
        EXPECT_EQ(value, "1");
    }
}

TEST_F(EditFieldTest, RefusedControlCharacterAndTheMessageGoesWithTheNextKey) {
    Push({1});
    std::string value;
    run([&] {
        Set_Cursor(Column, Row);
        Edit_Field(5, "", value);
        return 0;
    });
    EXPECT_EQ(Message_Line(), "Bad entry '\x01', only printable set allowed.");
    EXPECT_EQ(Tones_At(100), 1);

    SetUp();
    const Edit_Result r = Edit(5, "", "", {200, 'a', Key_Enter});
    EXPECT_EQ(r.value, "a");
    EXPECT_EQ(Message_Line(), "") << render();
    EXPECT_EQ(Tones_At(100), 1);
}

TEST_F(EditFieldTest, FieldOnTheMessageLineOnlyBeeps) {
    // Row 25 is the message line, so a message would overwrite the field itself. The refused x
    // does not move the cursor, and the 7 goes to the first place.
    const Edit_Result r = Edit(5, "0123456789", "", {'x', '7', Key_Enter}, 1, 25);
    EXPECT_EQ(r.value, "7");
    EXPECT_EQ(text_at(1, 25, 6), "7     ") << render();
    EXPECT_EQ(Tones_At(100), 1);
}

// A ten-character field in a five-column window (columns 10 to 14).
TEST_F(EditFieldTest, ScrollsInsideTheRightMargin) {
    Field_Right_Margin = 14;
    Push({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
    std::string value;
    run([&] {
        Set_Cursor(Column, Row);
        Edit_Field(10, "", value);
        return 0;
    });
    EXPECT_EQ(value, "abcdefgh");
    // After eight letters the cursor stands at offset 8, in the last window column. The window
    // therefore starts at offset 4 and shows "efgh" and a blank; the sixth cell read, column 15,
    // is beyond the margin.
    EXPECT_EQ(text_at(Column, Row, 6), "efgh  ") << render();
    EXPECT_EQ(Cursor_Column(), 14);

    // The keys follow the eight typed letters. The cursor is a screen column here, 10 to 14, not
    // an offset as in Key_Case.
    struct Scroll_Case {
        const char* name;
        std::vector<int> keys;
        std::string window;
        int cursor;
        std::string value;
    };
    // In the fourth row Home and six Rights put the cursor at offset 6, in the fifth window
    // column, so the window starts at offset 2 and shows "cdefg". In the row after it i and j fill
    // the last two places and k replaces j.
    const Scroll_Case cases[] = {
        {"Home shows the start", {Key_Home}, "abcde", 10, "abcdefgh"},
        {"End shows the end", {Key_Home, Key_End}, "efgh ", 14, "abcdefgh"},
        {"Left at the first column scrolls back", {Key_End, Key_Left, Key_Left, Key_Left, Key_Left, Key_Left}, "defgh", 10, "abcdefgh"},
        {"Right at the last column scrolls on", {Key_Home, Key_Right, Key_Right, Key_Right, Key_Right, Key_Right, Key_Right}, "cdefg", 14, "abcdefgh"},
        {"typing at the end of a full field", {'i', 'j', 'k'}, "fghik", 14, "abcdefghik"},
        {"Backspace at the first column eats the hidden character", {Key_End, Key_Left, Key_Left, Key_Left, Key_Left, Key_Backspace}, "efgh ", 10, "abcefgh"},
        {"End from a scrolled window onto a short value", {Key_Ctrl_Backspace, 'a', 'b', Key_End}, "ab   ", 12, "ab"},
    };
    for (const auto& c : cases) {
        SetUp();
        Field_Right_Margin = 14;
        std::vector<int> keys = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        Push(keys);
        value.clear();
        run([&] {
            Set_Cursor(Column, Row);
            // Ends by running out of keys, not by Enter: after Enter the field shows the start of
            // the value again, and the scrolled window would be gone.
            Edit_Field(10, "", value);
            return 0;
        });
        EXPECT_EQ(text_at(Column, Row, 5), c.window) << c.name << "\n" << render();
        EXPECT_EQ(Cursor_Column(), c.cursor) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(text_at(15, Row, 1), " ") << c.name;
    }
}

TEST_F(EditFieldTest, EndAfterScrollingPutsTheCursorBehindTheValue) {
    Field_Right_Margin = 14;
    // Scrolled by 3, then the value shrinks to two characters.
    const Edit_Result r = Edit(10, "", "", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', Key_Home,
                                            Key_Del, Key_Del, Key_Del, Key_Del, Key_Del, Key_Del,
                                            Key_End, 'x', Key_Enter});
    EXPECT_EQ(r.value, "ghx");
}

// From column 76 five places are left up to column 80, though the field is ten wide. All ten
// letters are stored, the first five show after Enter, and the next row stays blank.
TEST_F(EditFieldTest, WideFieldStaysOnItsRow) {
    const Edit_Result r =
        Edit(10, "", "", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', Key_Enter}, 76, Row);
    EXPECT_EQ(r.value, "abcdefghij");
    EXPECT_EQ(text_at(76, Row, 5), "abcde") << render();
    EXPECT_EQ(text_at(1, Row + 1, 5), "     ");
}

std::vector<int> g_hook_offsets;

// Notes the offset before deciding, so refused keys are in the list as well. Returning 0 drops the
// key, 1 lets the editor act on it.
std::int16_t Refuse_X_Hook(std::string&, std::int16_t*, std::int16_t offset) {
    g_hook_offsets.push_back(offset);
    return Last_Key == 'x' ? 0 : 1;
}

std::int16_t Growing_Hook(std::string& value, std::int16_t*, std::int16_t) {
    value += "ZZZZZZZZ";
    return 1;
}

// Feeds "ok" and Enter itself, reading no keys.
std::int16_t Typing_Hook(std::string&, std::int16_t* read_key, std::int16_t) {
    // The key goes in through Last_Key, and the 0 in read_key keeps the editor from reading the
    // next one. The index outlives the call and wraps to 0 after Enter, so a further edit would
    // start with o again.
    static const int script[] = {'o', 'k', Key_Enter};
    static int next = 0;
    *read_key = 0;
    Last_Key = static_cast<std::int16_t>(script[next]);
    next = (next + 1) % 3;
    return 1;
}

TEST_F(EditFieldTest, HookSeesTheCursorAndCanSkipKeys) {
    g_hook_offsets.clear();
    Edit_Field_Hook = Refuse_X_Hook;
    const Edit_Result r = Edit(5, "", "", {'a', 'x', 'b', Key_Enter});
    EXPECT_EQ(r.value, "ab");
    // The a arrives at offset 0 and the x at 1; x is dropped, so b arrives at 1 too, and Enter at
    // 2.
    EXPECT_EQ(g_hook_offsets, (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(EditFieldTest, HookCannotGrowTheValuePastTheField) {
    Edit_Field_Hook = Growing_Hook;
    const Edit_Result r = Edit(4, "", "ab", {'x', Key_Enter});
    EXPECT_LE(r.value.size(), 4u);
    EXPECT_EQ(r.value.substr(0, 1), "x");
}

TEST_F(EditFieldTest, HookMayFeedKeysItself) {
    Edit_Field_Hook = Typing_Hook;
    // The first cycle reads a key, which the hook replaces.
    const Edit_Result r = Edit(5, "", "", {'z'});
    EXPECT_FALSE(exhausted());
    EXPECT_EQ(r.value, "ok");
    EXPECT_EQ(Field_Read_Key, 0);
}

TEST(InsertText, Table) {
    struct Case {
        std::string text, target;
        int position;
        std::string expected;
    };
    // Positions count from 1, and the text goes in before the character there: 3 in "abcd" gives
    // "ab cd". A position behind the end, such as 9 in "abc", appends.
    const Case cases[] = {
        {" ", "abcd", 3, "ab cd"},
        {"XY", "abc", 1, "XYabc"},
        {"XY", "abc", 4, "abcXY"},
        {"XY", "abc", 9, "abcXY"},
        {"0", ".5", 1, "0.5"},
        {"", "abc", 2, "abc"},
    };
    for (const auto& c : cases) {
        std::string target = c.target;
        EXPECT_EQ(Insert_Text(c.text, target, c.position), c.expected) << c.target << " " << c.position;
    }
}

class SetupEditFieldTest : public EditFieldTest {
protected:
    // The row loops call SetUp again, and through this override they get the older generation each
    // time.
    void SetUp() override { Setup_Program(); }
};

TEST_F(SetupEditFieldTest, OlderEditorDifferences) {
    // In the third row the refused key 1 already uses up Clear_First, so the 5 replaces just the
    // first character of "123" and gives "523"; Key_Cases expects "5" for the same keys. The last
    // key is not compared here.
    const Key_Case cases[] = {
        {"width 1: Backspace at the start does nothing", 1, 0, "a", {Key_Backspace, Key_Enter}, "a", 0},
        {"full field: Backspace still takes the last character", 3, 0, "abc", {Key_End, Key_Backspace, Key_Enter}, "ab", 2},
        {"Clear_First lasts one cycle, even for a refused key", 5, Clear_First, "123", {1, '5', Key_Enter}, "523", 1},
        {"Clear_First on the first key", 5, Clear_First, "123", {'5', Key_Enter}, "5", 1},
    };
    for (const Key_Case& c : cases) {
        SetUp();
        Field_Options = c.options;
        const Edit_Result r = Edit(c.width, "", c.value, c.keys);
        EXPECT_EQ(r.value, c.expected) << c.name;
        EXPECT_EQ(r.cursor, c.cursor) << c.name;
    }
}

TEST_F(SetupEditFieldTest, NoMarginNoHookAndMessagesOnRow25) {
    Field_Right_Margin = 14;
    Edit_Field_Hook = Refuse_X_Hook;
    const Edit_Result r = Edit(10, "", "", {'a', 'b', 'c', 'd', 'e', 'f', 'x', Key_Enter});
    // Margin and hook are set but must have no effect: the x is stored, and the seven letters
    // reach column 16, past the margin of 14.
    EXPECT_EQ(r.value, "abcdefx");
    EXPECT_EQ(text_at(Column, Row, 8), "abcdefx ") << render();

    SetUp();
    Push({'x'});
    std::string value;
    run([&] {
        Set_Cursor(1, 25);
        Edit_Field(5, "0123456789", value);
        return 0;
    });
    EXPECT_EQ(Message_Line(), "Bad entry 'x', only '0123456789' allowed.");
}

}  // namespace
