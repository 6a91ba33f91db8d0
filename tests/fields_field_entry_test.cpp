// Field specifications taken apart, and the dispatcher's drawing and
// editing passes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fields/field_entry.h"
#include "fields/field_spec.h"
#include "fields_fixture.h"
#include "screen/colours.h"
#include "screen/output.h"

namespace {

// The menu program's library: every type known.
class FieldSpecTest : public FieldTest {};

TEST_F(FieldSpecTest, Table) {
    struct Case {
        const char* spec;
        Field_Type type;
        int width;
        std::string allowed;
    };
    // Letters may be small or capital, as in "a5" and "SuV2". A text field without a number is 1
    // wide, and 99999 is held to 255. "A.YN" has no comma, so the whole specification serves as
    // the allowed list; in "u.ignored,YN" the part between dot and comma plays no role.
    const Case cases[] = {
        {"A20,", Field_Type::Text, 20, ""},
        {"A1,YyNn", Field_Type::Text, 1, "YyNn"},
        {"a5", Field_Type::Text, 5, ""},
        {"A,xy", Field_Type::Text, 1, "xy"},
        {"A99999,", Field_Type::Text, 255, ""},
        {"U8,", Field_Type::Upper_Text, 8, ""},
        {"A.,YN", Field_Type::Choice, 0, "YN"},
        {"u.ignored,YN", Field_Type::Choice, 0, "YN"},
        {"A.YN", Field_Type::Choice, 0, "A.YN"},
        {"P", Field_Type::Pause, 0, ""},
        {"SV3,YES,NO ", Field_Type::Validated, 3, "YES,NO "},
        {"SUV2,NY,SY", Field_Type::Validated, 2, "NY,SY"},
        {"SuV2,NY,SY", Field_Type::Validated, 2, "NY,SY"},
        {"C,", Field_Type::Date, 8, ""},
        {"CI,T", Field_Type::Date, 8, ""},
        {"Y", Field_Type::Yes_No, 1, "YyNn"},
        {"4I,0 9999", Field_Type::Number, 4, ""},
        {"F8,", Field_Type::Number, 8, ""},
        {"DD.DD,", Field_Type::Number, 5, ""},
        {"z,", Field_Type::Number, 10, ""},
        {"Q5,", Field_Type::None, 0, ""},
        {"", Field_Type::None, 0, ""},
    };
    for (const auto& c : cases) {
        const Field_Spec field = Parse_Field_Spec(c.spec);
        EXPECT_EQ(field.type, c.type) << c.spec;
        EXPECT_EQ(field.width, c.width) << c.spec;
        EXPECT_EQ(field.allowed, c.allowed) << c.spec;
    }
    EXPECT_EQ(Parse_Field_Spec("A.,").allowed.size(), 59u);
    EXPECT_TRUE(Parse_Field_Spec("SUV2,NY").upper);
    EXPECT_TRUE(Parse_Field_Spec("SUV2,NY").check);
    // The check needs both the V and a list behind a comma: an X in place of the V, or no comma,
    // leaves it off.
    EXPECT_FALSE(Parse_Field_Spec("SUX2,NY").check);
    EXPECT_FALSE(Parse_Field_Spec("SV2").check);
    EXPECT_TRUE(Parse_Field_Spec("ci,t").year_first);
    EXPECT_TRUE(Parse_Field_Spec("ci,t").today);
    EXPECT_FALSE(Parse_Field_Spec("C,").today);
}

TEST_F(FieldSpecTest, NumberRanges) {
    struct Case {
        const char* spec;
        std::string picture;
        float low, high;
    };
    // A missing bound falls back to -1e10 or 1e10: "4I,5" sets just the low one. Exact comparison
    // works because each bound here, 1e10 included, fits a float without rounding.
    const Case cases[] = {
        {"4I,0 9999", "4I", 0, 9999},
        {"F8,", "F8", -1e10f, 1e10f},
        {"6I.DD,-1e10 1e10", "6I.DD", -1e10f, 1e10f},
        {"4I,-10 10", "4I", -10, 10},
        {"4I,-2.5 7.25", "4I", -2.5f, 7.25f},
        {"4I", "4I", -1e10f, 1e10f},
        {"4I,5", "4I", 5, 1e10f},
    };
    for (const auto& c : cases) {
        const Field_Spec field = Parse_Field_Spec(c.spec);
        EXPECT_EQ(field.picture, c.picture) << c.spec;
        EXPECT_EQ(field.low, c.low) << c.spec;
        EXPECT_EQ(field.high, c.high) << c.spec;
    }
    // Split at the first blank, each side read as strtof reads it.
    for (const char* spec : {"4I,0  9999", "4I,-10   10", "6I.DD,-2.5 \t7.25"}) {
        const std::string_view range = std::string_view(spec).substr(std::string_view(spec).find(',') + 1);
        // For "4I,0  9999" the low side is "0" and the high side " 9999"; strtof skips the blank
        // left in front, as it does the tab in the last specification.
        const std::size_t blank = range.find(' ');
        const Field_Spec field = Parse_Field_Spec(spec);
        // The copy into a string gives strtof the terminating zero that a part of a string_view
        // lacks.
        EXPECT_EQ(field.low, std::strtof(std::string(range.substr(0, blank)).c_str(), nullptr)) << spec;
        EXPECT_EQ(field.high, std::strtof(std::string(range.substr(blank + 1)).c_str(), nullptr)) << spec;
    }
}

constexpr int Column = 5;
constexpr int Row = 8;
const std::string Prompt = "Name: ";
// The six characters of Prompt put the first field cell at column 11; a prompt of another length
// has to change this as well.
constexpr int Field_Start = Column + 6;

class FieldEntryTest : public FieldTest {
protected:
    // Field_Current 0 asks for the drawing pass. The value is a reference because this pass can
    // write to it: an empty date with T gets today's date.
    void Draw(std::string_view spec, std::string& value) {
        Field_Current = 0;
        run([&] {
            Field_Entry(1, Column, Row, Prompt, spec, value);
            return 0;
        });
    }

    // Field_Current has to equal the field number 1 handed to Field_Entry, or the field is passed
    // over and the keys stay queued.
    std::string Edit(std::string_view spec, std::string value, const std::vector<int>& keys) {
        Push(keys);
        Field_Current = 1;
        run([&] {
            Field_Entry(1, Column, Row, Prompt, spec, value);
            return 0;
        });
        return value;
    }

    // Takes the date from the scripted PC's options, not from the machine running the test. The
    // result is always in the shown order, month, day, two-digit year, whatever order a field
    // stores.
    static std::string Today() {
        const auto& o = pc::scripted::options();
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%02d", o.month, o.day, o.year % 100);
        return text;
    }
};

TEST_F(FieldEntryTest, DrawingPassShowsPromptAndValue) {
    struct Case {
        const char* spec;
        std::string value;
        std::string shown;
    };
    // Text too long for its field shows its start, a number its end: "toolong" in 4 places is
    // "tool", "123456" is "3456". A CI date is stored year first but shown month first.
    const Case cases[] = {
        {"A10,", "abc", "abc       "},
        {"U4,", "toolong", "tool"},
        {"SUV2,NY,SY", "NY", "NY"},
        {"SuV2,NY,SY", "NY", "NY"},
        {"SV3,YES,NO", "NO", "NO "},
        {"C,", "01/02/93", "01/02/93"},
        {"C,", "", "        "},
        {"CI,", "93/01/02", "01/02/93"},
        {"Y", "Yes", "Y"},
        {"4I,0 9999", "42", "  42"},
        {"4I,0 9999", "123456", "3456"},
        {"6I.DD,", "5.00", "     5.00"},
    };
    for (const auto& c : cases) {
        SetUp();
        Clear_Area(Colour_Set.Blue, 1, 1, 80, 24);
        std::string value = c.value;
        Draw(c.spec, value);
        EXPECT_EQ(value, c.value) << c.spec;
        EXPECT_EQ(text_at(Column, Row, 6), Prompt) << c.spec;
        // 0x8F keeps the blink bit and the foreground of the normal colour; the background bits
        // come from the blue the area was cleared to.
        EXPECT_EQ(attr_at(Column, Row), (Colour_Set.Normal & 0x8F) | Colour_Set.Blue) << c.spec;
        const int width = static_cast<int>(c.shown.size());
        EXPECT_EQ(text_at(Field_Start, Row, width), c.shown) << c.spec << "\n" << render();
        EXPECT_EQ(attr_at(Field_Start, Row), Colour_Set.VidHigh) << c.spec;
        EXPECT_EQ(attr_at(Field_Start + width - 1, Row), Colour_Set.VidHigh) << c.spec;
        EXPECT_NE(attr_at(Field_Start + width, Row), Colour_Set.VidHigh) << c.spec;
    }
}

TEST_F(FieldEntryTest, TodayFillsAnEmptyDate) {
    struct Case {
        const char* spec;
        std::string value;
        std::string stored, shown;
    };
    const std::string today = Today();
    // Turns the date round for the CI row: "12/31/94" becomes "94/12/31".
    const std::string year_first = today.substr(6, 2) + "/" + today.substr(0, 2) + "/" + today.substr(3, 2);
    const Case cases[] = {
        {"C,T", "", today, today},
        {"C,t", "        ", today, today},
        {"CI,T", "", year_first, today},
        {"C,T", "01/02/93", "01/02/93", "01/02/93"},
        {"C,", "", "", "        "},
    };
    for (const auto& c : cases) {
        SetUp();
        std::string value = c.value;
        Draw(c.spec, value);
        EXPECT_EQ(value, c.stored) << c.spec;
        EXPECT_EQ(text_at(Field_Start, Row, 8), c.shown) << c.spec << "\n" << render();
    }
}

TEST_F(FieldEntryTest, DrawingKeepsInsideTheRightMargin) {
    // From column 11 to the margin at 15 there are five cells, so five of the ten letters show.
    Field_Right_Margin = 15;
    std::string value = "abcdefghij";
    Draw("A10,", value);
    EXPECT_EQ(text_at(Field_Start, Row, 6), "abcde ") << render();
    EXPECT_EQ(attr_at(Field_Start + 5, Row), 0x07);

    SetUp();
    Field_Right_Margin = 11;
    value = "Y";
    Draw("Y", value);
    EXPECT_EQ(text_at(Field_Start, Row, 1), "Y");
}

TEST_F(FieldEntryTest, NoFieldAndOtherFieldNumbersAreLeftAlone) {
    std::string value = "abc";
    Draw("Q5,", value);
    EXPECT_EQ(text_at(Column, Row, 12), std::string(12, ' '));

    SetUp();
    Push({'x', Key_Enter});
    // Neither 0 nor this field's number 1, so the call must draw nothing and leave both keys
    // queued.
    Field_Current = 2;
    run([&] {
        Field_Entry(1, Column, Row, Prompt, "A5,", value);
        return 0;
    });
    EXPECT_EQ(value, "abc");
    EXPECT_EQ(pc::scripted::keys_left(), 2u);
    EXPECT_EQ(text_at(Column, Row, 12), std::string(12, ' '));
}

TEST_F(FieldEntryTest, EditingPassLeavesValuesAtTheirWidth) {
    struct Case {
        const char* spec;
        std::string value;
        std::vector<int> keys;
        std::string expected;
        int last_key;
    };
    // Text is filled up with blanks to its width or cut to it, and numbers are set to the right:
    // "042" gives "  42". In the second CI row the digits 123194 are typed month first, without
    // slashes, and stored as "94/12/31".
    const Case cases[] = {
        {"A10,", "", {'a', 'b', 'c', Key_Enter}, "abc       ", Key_Enter},
        {"A3,", "toolong", {Key_Enter}, "too", Key_Enter},
        {"A5,", "", {'a', Key_Tab}, "a    ", Key_Tab},
        {"C,", "", {Key_Enter}, "        ", Key_Enter},
        {"CI,", "", {Key_Enter}, "        ", Key_Enter},
        {"CI,", "", {'1', '2', '3', '1', '9', '4', Key_Up}, "94/12/31", Key_Up},
        {"4I,0 9999", "  7", {Key_Enter}, "   7", Key_Enter},
        {"4I,0 9999", "", {'0', '4', '2', Key_Enter}, "  42", Key_Enter},
        {"Y", "", {'n', Key_Enter}, "N", Key_Enter},
        {"SUV2,NY,SY", "", {'s', 'y', Key_Down}, "SY", Key_Down},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(Edit(c.spec, c.value, c.keys), c.expected) << c.spec << "\n" << render();
        EXPECT_FALSE(exhausted()) << c.spec;
        EXPECT_EQ(Last_Key, c.last_key) << c.spec;
    }
    SetUp();
    // Raw turns off the filling up, so a single a comes back as one character. The option must
    // still be set after the edit.
    Field_Options = Raw;
    EXPECT_EQ(Edit("A10,", "", {'a', Key_Enter}), "a");
    EXPECT_EQ(Field_Options, Raw);
}

TEST_F(FieldEntryTest, EditingPassWritesThePromptAndStartsBehindIt) {
    Clear_Area(Colour_Set.Cyan, 1, 1, 80, 24);
    // Without an ending key the run stops in mid-edit, so the field is still in reverse when its
    // cells are read.
    Edit("A5,", "", {'x'});
    ASSERT_TRUE(exhausted());
    EXPECT_EQ(text_at(Column, Row, 7), Prompt + "x");
    EXPECT_EQ(attr_at(Column, Row), (Colour_Set.Normal & 0x8F) | Colour_Set.Cyan);
    EXPECT_EQ(attr_at(Field_Start, Row), Colour_Set.Reverse);
}

}  // namespace
