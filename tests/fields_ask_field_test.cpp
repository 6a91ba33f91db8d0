// Ask_Field: single-key choices, pauses, the "Bad key pressed" loop, the
// value returned by every field type, and the older form of the video
// setup program.
#include <cstdio>
#include <string>
#include <vector>

#include "fields/field_entry.h"
#include "fields_fixture.h"
#include "screen/colours.h"
#include "screen/output.h"

namespace {

using pc::scripted::char_at;
using pc::scripted::now_us;
using pc::scripted::push_text;

// Drives Ask_Field() with scripted keys and checks the value it returns, the key that ended it,
// and what stays on the emulated screen. Keys are queued before the call, and exhausted() then
// tells the two outcomes apart: false when the field accepted an answer, true when it was still
// waiting after the last key. Loops over cases call SetUp() again so that keys, tones and messages
// of one case do not count in the next. The last tests repeat the exercise on the setup program's
// library, whose results differ in places.
constexpr int Column = 5;
constexpr int Row = 12;
constexpr std::uint8_t Attribute = 0x1E;
const std::string Prompt = "Answer: ";
// The prompt is 8 characters long, so the field starts at column 13. The 8 has to follow any
// change to Prompt.
constexpr int Field_Column = Column + 8;

class AskFieldTest : public FieldTest {
protected:
    // The value is this method's own copy, which Ask_Field() edits by reference. It is returned
    // even when the keys run out, so tests of a refusal look at exhausted() as well.
    std::string Ask(std::string_view spec, std::string value, const std::vector<int>& keys) {
        Push(keys);
        run([&] {
            Ask_Field(Column, Row, Attribute, Prompt, spec, value);
            return 0;
        });
        return value;
    }
};

// Shared by the tables for both generations; last_key is what Last_Key must hold once the field
// has closed.
struct Ask_Case {
    const char* spec;
    std::string value;
    std::vector<int> keys;
    std::string expected;
    int last_key;
};

TEST_F(AskFieldTest, ValuesByType) {
    // Typed() with text alone ends in Enter. After the comma, A and U types list the characters
    // allowed: with U3,abc the X of aXbc is refused and the rest becomes ABC. SV compares without
    // regard to case, cuts its entries to the field width and returns the list's own spelling, so
    // BE at width 2 gives be. In a full number field the last place is typed over, so 12345 at
    // width 4 gives 1235. 6I.DD returns nine characters, six before the point.
    const Ask_Case cases[] = {
        {"A1,YyNn", "Y", {'n', Key_Enter}, "n", Key_Enter},
        {"A1,YyNn", "Y", {'x', 'q', Key_Esc}, "Y", Key_Esc},
        {"A10,", "", Typed("abc"), "abc", Key_Enter},
        {"a10,", "", Typed("abc"), "abc", Key_Enter},
        {"U8,", "", Typed("abc1"), "ABC1", Key_Enter},
        {"U3,abc", "", Typed("aXbc"), "ABC", Key_Enter},
        {"Y", "N", {'y', Key_Enter}, "Y", Key_Enter},
        {"SV3,YES,NO ", "", Typed("yes"), "YES", Key_Enter},
        {"SV3,YES,NO ", "", Typed("no"), "NO", Key_Enter},
        {"SV3,YES,NO ", "", {Key_Enter}, "", Key_Enter},
        {"SUV2,NY,SY", "", Typed("sy"), "SY", Key_Enter},
        {"SV5,Alpha,beta", "", Typed("ALPHA"), "Alpha", Key_Enter},
        {"SV2,Alpha,beta", "", Typed("BE"), "be", Key_Enter},
        {"SX4,", "", Typed("any"), "any", Key_Enter},
        // A check without a list has nothing to check against.
        {"SV4", "", Typed("any"), "any", Key_Enter},
        {"C,", "", Typed("1-2-93"), "01/02/93", Key_Enter},
        {"C,", "", {Key_Enter}, "", Key_Enter},
        {"CI,", "93/01/02", {Key_Enter}, "93/01/02", Key_Enter},
        {"CI,", "", Typed("123194"), "94/12/31", Key_Enter},
        {"4I,0 9999", "", Typed("42"), "  42", Key_Enter},
        {"4I,0 9999", "", Typed("0042"), "  42", Key_Enter},
        {"4I,0 9999", "", Typed("12345"), "1235", Key_Enter},
        {"F8,", "", Typed("-9999999"), "-9999999", Key_Enter},
        {"6I.DD,", "", Typed("5.1"), "     5.10", Key_Enter},
        // No comma: the whole text is the picture, the range wide open.
        {"4I", "", Typed("-123"), "-123", Key_Enter},
        {"4I,5", "", Typed("9999"), "9999", Key_Enter},
    };
    for (const auto& c : cases) {
        SetUp();
        const std::string value = Ask(c.spec, c.value, c.keys);
        EXPECT_FALSE(exhausted()) << c.spec << "\n" << render();
        EXPECT_EQ(value, c.expected) << c.spec;
        EXPECT_EQ(Last_Key, c.last_key) << c.spec;
        EXPECT_EQ(text_at(Column, Row, 8), Prompt) << c.spec;
        EXPECT_EQ(attr_at(Column, Row), Attribute) << c.spec;
    }
}

// These keys end the edit but are not accepted as an ending by Ask_Field(), which reports them,
// sounds one tone and opens the field again.
TEST_F(AskFieldTest, OtherEndingKeysGiveBadKeyPressedAndANewEdit) {
    for (int key : {Key_Tab, Key_Up, Key_Down, Key_PgDn, Key_F1}) {
        SetUp();
        Ask("A1,YyNn", "Y", {'n', key});
        ASSERT_TRUE(exhausted());
        EXPECT_EQ(Message_Line(), "Bad key pressed") << key;
        EXPECT_EQ(Tones_At(100), 1);
        // The field is open again at its place, with the value typed so far.
        EXPECT_EQ(char_at(Field_Column, Row), 'n') << render();
        // The reverse colour marks a field that is open for editing; an answered one is drawn in
        // VidHigh.
        EXPECT_EQ(attr_at(Field_Column, Row), Colour_Set.Reverse);
    }
    SetUp();
    EXPECT_EQ(Ask("A1,YyNn", "Y", {'n', Key_Up, Key_Tab, 'y', Key_Enter}), "y");
    EXPECT_EQ(Tones_At(100), 2);
    SetUp();
    // The first edit has already turned 1-2-93 into 01/02/93 when Down is refused, so the second
    // edit needs only Enter.
    EXPECT_EQ(Ask("C,", "", Typed("1-2-93", {Key_Down, Key_Enter})), "01/02/93");
}

TEST_F(AskFieldTest, SingleKeyChoice) {
    struct Case {
        const char* spec;
        int key;
        std::string expected;
        int last_key;
        bool shown;
    };
    // The key is turned into a capital before it is looked up, so y matches YN. Text between the
    // dot and the comma has no effect. A space is accepted and shown like other characters, but
    // the returned value is trimmed to nothing.
    const Case cases[] = {
        {"A.,YN", 'y', "Y", Key_Enter, true},
        {"A.,YN", 'N', "N", Key_Enter, true},
        {"U.,YN", 'n', "N", Key_Enter, true},
        {"A.xyz,YN", 'y', "Y", Key_Enter, true},
        {"A.,YN", Key_Enter, "", Key_Enter, false},
        {"A.,YN", Key_Esc, "", Key_Esc, false},
        {"A.,yn", Key_Enter, "", Key_Enter, false},
        {"A.,", 'q', "Q", Key_Enter, true},
        {"A.,", '5', "5", Key_Enter, true},
        {"A.,", ' ', "", Key_Enter, true},
        // Without a comma the keys are the whole field specification.
        {"A.5", '5', "5", Key_Enter, true},
    };
    for (const auto& c : cases) {
        SetUp();
        const std::int64_t before = now_us();
        const std::string value = Ask(c.spec, "", {c.key});
        EXPECT_FALSE(exhausted()) << c.spec << " " << c.key;
        EXPECT_EQ(value, c.expected) << c.spec << " " << c.key;
        EXPECT_EQ(Last_Key, c.last_key) << c.spec << " " << c.key;
        // An accepted character stays on screen for a quarter of a second, 250000 microseconds,
        // before the call returns. Enter and Esc return without that wait.
        EXPECT_EQ(now_us() - before >= 250000, c.shown) << c.spec << " " << c.key;
        if (c.shown) {
            EXPECT_EQ(attr_at(Field_Column, Row), Colour_Set.VidHigh) << c.spec;
        }
    }
}

TEST_F(AskFieldTest, SingleKeyChoiceRefusals) {
    struct Case {
        const char* spec;
        int key;
        std::string message;
    };
    // The list is compared as written, so capital Y is not found in yn. An empty list allows the
    // characters from space to Z, and that message would be 24 + 59 + 9 = 92 characters long, so
    // the 80-character line cuts it off after the W. For an arrow key the text stops at the
    // opening quote.
    const Case cases[] = {
        {"A.,YN", 'x', "Invalid input 'X' only 'YN' allowed"},
        {"A.,yn", 'y', "Invalid input 'Y' only 'yn' allowed"},
        {"A.,YN", Key_Up, "Invalid input '"},
        {"A.,", '[', "Invalid input '[' only ' !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ' allowed"},
    };
    for (const auto& c : cases) {
        SetUp();
        Ask(c.spec, "Y", {c.key});
        ASSERT_TRUE(exhausted());
        // The message line holds 80 characters.
        EXPECT_EQ(Message_Line(), c.message.substr(0, 80)) << c.spec << "\n" << render();
        EXPECT_EQ(Tones_At(100), 1);
        EXPECT_EQ(char_at(Field_Column, Row), 'Y');
        EXPECT_EQ(attr_at(Field_Column, Row), Colour_Set.Reverse);
    }
    SetUp();
    // Both refused keys leave the question open, and the first allowed one answers it.
    EXPECT_EQ(Ask("A.,YN", "", {'x', Key_Left, 'n'}), "N");
}

// Any key will do, even a function key that other fields refuse. The value is not edited, yet it
// comes back without its trailing spaces.
TEST_F(AskFieldTest, PauseWaitsForAnyKey) {
    EXPECT_EQ(Ask("P", "keep  ", {Key_F4}), "keep");
    EXPECT_EQ(Last_Key, Key_F4);
    EXPECT_EQ(text_at(Column, Row, 8), Prompt);
    EXPECT_EQ(Cursor_Column(), Field_Column);
}

// A specification with no known type draws no prompt and reads no key: the x is still queued
// afterwards. Last_Key is nevertheless set to Esc, so a caller sees the same key as for an
// abandoned field.
TEST_F(AskFieldTest, NoFieldTypeReturnsAtOnce) {
    for (const char* spec : {"Q5,", "", "#"}) {
        SetUp();
        EXPECT_EQ(Ask(spec, "kept", {'x'}), "kept") << spec;
        EXPECT_FALSE(exhausted()) << spec;
        EXPECT_EQ(Last_Key, Key_Esc) << spec;
        EXPECT_EQ(pc::scripted::keys_left(), 1u) << spec;
        EXPECT_EQ(text_at(Column, Row, 8), "        ") << spec;
    }
    // Not even trimmed: nothing was asked.
    SetUp();
    EXPECT_EQ(Ask("Q5,", "kept  ", {'x'}), "kept  ");
    EXPECT_EQ(Last_Key, Key_Esc);
}

// Ask_Field() sets these globals for its own edit. A caller may be in the middle of using them, so
// the values from before the call must stand again after it.
TEST_F(AskFieldTest, RestoresTheGlobalsItBorrows) {
    Field_Options = Raw;
    Field_Current = 7;
    const Colour_Set_Record colours = Colour_Set;
    Ask("U5,", "", Typed("abc"));
    EXPECT_EQ(Field_Options, Raw);
    EXPECT_EQ(Field_Current, 7);
    EXPECT_EQ(Colour_Set.Normal, colours.Normal);
    EXPECT_EQ(Colour_Set.Current_Background, colours.Current_Background);
}

TEST_F(AskFieldTest, ValidatedTextRefusesWhatIsNotListed) {
    // Padded to three characters, NO matches neither entry.
    Ask("SV3,YES,NO", "", Typed("no"));
    ASSERT_TRUE(exhausted());
    EXPECT_EQ(Message_Line(), "Bad Value, must be one of YES,NO");

    SetUp();
    // The ending key plays no part: Esc gets the message too.
    Ask("SV3,YES,NO", "", Typed("xx", {Key_Esc}));
    EXPECT_EQ(Message_Line(), "Bad Value, must be one of YES,NO");

    SetUp();
    const std::string list = "ALPHA,BRAVO,CHARLIE,DELTA,ECHO,FOXTROT,GOLF,HOTEL,INDIA";
    Ask("SV5," + list, "", Typed("zz"));
    // The list is 55 characters long and is cut to 50, ending in HOTEL and its comma. With 26
    // characters before it and three dots after, the message comes to 79 and fits the line.
    EXPECT_EQ(Message_Line(), "Bad Value, must be one of " + list.substr(0, 50) + "...");

    SetUp();
    // The next attempt starts at the field, not where the last one ended.
    EXPECT_EQ(Ask("SV3,YES,NO ", "", Typed("xx", {Key_Enter, Key_Ctrl_Backspace, 'n', 'o', Key_Enter})), "NO");
    // Four columns are read for a field of three, so a second edit drawn one place too far right
    // would show.
    EXPECT_EQ(text_at(Field_Column, Row, 4), "NO  ") << render();
}

TEST_F(AskFieldTest, ChangedFlagIsSetOnlyByAChange) {
    Ask("A5,", "abc", {Key_Enter});
    EXPECT_EQ(Field_Changed, 1) << "padded to the width, the value differs";
    SetUp();
    // The text fills this field exactly, so no padding is added and Enter alone leaves the flag at
    // 0.
    Ask("A3,", "abc", {Key_Enter});
    EXPECT_EQ(Field_Changed, 0);
    SetUp();
    Ask("A3,", "abc", {'x', Key_Enter});
    EXPECT_EQ(Field_Changed, 1);
}

// Runs Ask() against the setup program's library. SetUp() is virtual, so the calls inside the test
// loops reach this version too.
class SetupAskFieldTest : public AskFieldTest {
protected:
    void SetUp() override { Setup_Program(); }
};

TEST_F(SetupAskFieldTest, OlderAskField) {
    // Numbers come back here without leading spaces, 42 where the newer form gives two spaces and
    // 42, while the Z picture fills with zeros. In the last row Tab is refused and the edit goes
    // on until Enter.
    const Ask_Case cases[] = {
        {"A1,YyNn", "Y", {'n', Key_Enter}, "n", Key_Enter},
        {"A5,", "", Typed("ab "), "ab", Key_Enter},
        {"U5,", "", Typed("ab"), "AB", Key_Enter},
        {"Y", "N", {'y', Key_Enter}, "Y", Key_Enter},
        {"C,", "", Typed("010293"), "01/02/93", Key_Enter},
        {"CI,", "93/01/02", {Key_Enter}, "93/01/02", Key_Enter},
        {"4I,0 9999", "", Typed("0042"), "42", Key_Enter},
        {"4Z,0 9999", "", Typed("42"), "0042", Key_Enter},
        {"A.,YN", "", {'y'}, "Y", Key_Enter},
        // Enter leaves its control code: the older form trims nothing.
        {"A.,YN", "", {Key_Enter}, "\r", Key_Enter},
        {"A1,YyNn", "Y", {'n', Key_Tab, Key_Enter}, "n", Key_Enter},
    };
    for (const auto& c : cases) {
        SetUp();
        const std::string value = Ask(c.spec, c.value, c.keys);
        EXPECT_FALSE(exhausted()) << c.spec << "\n" << render();
        EXPECT_EQ(value, c.expected) << c.spec;
        EXPECT_EQ(Last_Key, c.last_key) << c.spec;
        EXPECT_EQ(attr_at(Column, Row), Attribute) << c.spec;
    }
}

TEST_F(SetupAskFieldTest, OlderDifferences) {
    // The yes/no answer is stored in capitals but stays on screen as typed.
    Ask("Y", "", {'y', Key_Enter});
    EXPECT_EQ(char_at(Field_Column, Row), 'y');

    SetUp();
    const std::int64_t before = now_us();
    // Esc is treated here like a typed character: its code 27 is put on screen and held for the
    // quarter second, which the newer form does not do.
    Ask("A.,YN", "", {Key_Esc});
    EXPECT_EQ(Last_Key, Key_Esc);
    EXPECT_EQ(char_at(Field_Column, Row), 27);
    EXPECT_GE(now_us() - before, 250000);

    SetUp();
    // No validated texts and no free pictures in this library.
    for (const char* spec : {"SV3,YES,NO", "F8,"}) {
        EXPECT_EQ(Ask(spec, "kept", {'x'}), "kept") << spec;
        EXPECT_EQ(Last_Key, Key_Esc);
    }

    SetUp();
    Ask("A1,YyNn", "Y", {Key_Up});
    EXPECT_EQ(Message_Line(), "Bad key pressed");
}

}  // namespace
