// The numeric field: pictures, the range, form and pattern checks, the
// normal form of accepted numbers and zero fill.
#include <cstdio>
#include <string>
#include <vector>

#include "fields/number_field.h"
#include "fields/number_picture.h"
#include "fields_fixture.h"
#include "screen/colours.h"
#include "screen/output.h"
#include "screen/text.h"

namespace {

using pc::scripted::push_text;

// The field under test starts at this column and row. Number sets the cursor here before the edit,
// so the screen checks read from (30, 9), and the last cell of a field of width w is Column + w -
// 1, such as 33 for "4I".
constexpr int Column = 30;
constexpr int Row = 9;

// Builds the limits expected in the range message for values too large to type by hand with
// confidence. The argument is a float, so a limit is rounded to float precision before it is
// printed; 1e10f happens to be exact and gives 10000000000.
std::string Printf_Integer(float number) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(number));
    return text;
}

class PictureWidthTest : public FieldTest {};

// The width is the sum of the parts: "6I.DD" is 6 digits, the point and 2 decimals, so 9, and
// "D3I.D" is 1 + 3 + 1 + 1 = 6. A letter without a count stands for ten digits, so "Z.DDD" is 10 +
// 1 + 3 = 14. A point with no decimals behind it takes no column, as "4I." shows.
TEST_F(PictureWidthTest, Table) {
    struct Case {
        const char* picture;
        int width, digits, fixed, decimals;
    };
    const Case cases[] = {
        {"4I", 4, 4, 0, 0},     {"5I", 5, 5, 0, 0},       {"6I.DD", 9, 6, 0, 2},
        {"6i.dd", 9, 6, 0, 2},  {"DD.DD", 5, 0, 2, 2},    {"4Z", 4, 4, 0, 0},
        {"F8", 8, 8, 0, 7},     {"f12", 12, 12, 0, 11},   {"I", 10, 10, 0, 0},
        {"Z.DDD", 14, 10, 0, 3}, {"DDD", 3, 0, 3, 0},     {"D3I.D", 6, 3, 1, 1},
        {"4X", 4, 4, 0, 0},     {"4I.", 4, 4, 0, 0},      {"", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from -1 proves that Picture_Width writes all three results, even where the
        // table expects 0.
        std::int16_t digits = -1, fixed = -1, decimals = -1;
        EXPECT_EQ(Picture_Width(c.picture, digits, fixed, decimals), c.width) << c.picture;
        EXPECT_EQ(digits, c.digits) << c.picture;
        EXPECT_EQ(fixed, c.fixed) << c.picture;
        EXPECT_EQ(decimals, c.decimals) << c.picture;
    }
}

TEST(NumberText, CountsAndDigits) {
    EXPECT_EQ(Count_Char('.', "1.2.3"), 2);
    EXPECT_EQ(Count_Char('-', "12"), 0);
    EXPECT_EQ(Digits_After_Point("12.345"), 3);
    EXPECT_EQ(Digits_After_Point("12"), 0);
    EXPECT_EQ(Digits_After_Point("1.2.3"), 2);
    EXPECT_EQ(Digits_Before_Point("-12.5"), 2);
    EXPECT_EQ(Digits_Before_Point("123"), 3);
    EXPECT_EQ(Digits_Before_Point(".5"), 0);
}

TEST(NumberText, ReadNumberTakesTheLongestLeadingNumber) {
    const char* texts[] = {"42", "-5", "5-5", "--", "", ".5", "5.", "-.25", "12.5.3", "1e3", "7e", "x9"};
    for (const char* text : texts) {
        // Stays 0 when sscanf finds no number, as in "--" or "x9", so the same comparison also
        // covers text that has no leading number.
        float expected = 0;
        std::sscanf(text, "%f", &expected);
        EXPECT_EQ(Read_Number(text), expected) << text;
    }
    // These are checked against fixed values because sscanf would read "nan" as not-a-number and
    // "0x10" as 16. Read_Number knows neither form and stops at the first character that does not
    // fit.
    EXPECT_EQ(Read_Number("nan"), 0.0f);
    EXPECT_EQ(Read_Number("0x10"), 0.0f);
    // Sixty nines are far above the largest float, about 3.4e38. The result must stay huge, so
    // that a range check still refuses it, and not fall back to 0.
    EXPECT_GT(Read_Number(std::string(60, '9')), 1e38f);
}

class NumberFieldTest : public FieldTest {
protected:
    // Runs one edit from a scripted keyboard: first the typed text, then the keys, which are a
    // single Enter by default. The value is a local copy that Edit_Number changes, and it is
    // returned as the edit left it. If the field refuses the entry, it waits for more keys and the
    // script runs out, which the tests see through exhausted().
    std::string Number(std::string value, std::string_view picture, float low, float high,
                       std::string_view typed, const std::vector<int>& keys = {Key_Enter}) {
        push_text(typed);
        Push(keys);
        run([&] {
            Set_Cursor(Column, Row);
            Edit_Number(value, picture, low, high);
            return 0;
        });
        return value;
    }
};

// The value is what the field holds at the start, and expected is both the returned text and,
// right-justified, what the screen shows.
struct Accept_Case {
    std::string picture;
    float low, high;
    std::string value, typed, expected;
};

TEST_F(NumberFieldTest, AcceptedNumbersInNormalForm) {
    const Accept_Case cases[] = {
        {"4I", 0, 9999, "", "0042", "42"},
        {"4I", 0, 9999, "", "00", "0"},
        {"4I", 0, 9999, "", "", ""},
        {"4I", 0, 9999, "12.5", "", "12"},
        {"4I", -10, 10, "", "-5", "-5"},
        {"6I.DD", -1e10f, 1e10f, "", "5", "5.00"},
        {"6I.DD", -1e10f, 1e10f, "", "5.", "5.00"},
        {"6I.DD", -1e10f, 1e10f, "", "5.1", "5.10"},
        {"6I.DD", -1e10f, 1e10f, "", ".5", "0.50"},
        {"6I.DD", -1e10f, 1e10f, "", "-0.5", "-0.50"},
        {"6I.DD", -1e10f, 1e10f, "", "007.25", "7.25"},
        {"DD.DD", 0, 100, "", "05.25", "05.25"},
        {"4Z", 0, 9999, "", "42", "0042"},
        {"4Z", -10, 10, "", "-5", "00-5"},
        {"4Z", 0, 9999, "", "", "0000"},
        {"F8", -1e10f, 1e10f, "", "3.14159", "3.14159"},
        {"F8", -1e10f, 1e10f, "", "3.", "3."},
        {"4i", 0, 9999, "  42", "", "42"},
    };
    for (const auto& c : cases) {
        // The framework calls SetUp once per test, so the loop calls it again to give each row a
        // fresh start.
        SetUp();
        std::vector<int> keys = Typed(c.typed);
        // Rows that type nothing skip the erasing key; otherwise the starting value, such as
        // "12.5", would be gone before Enter could accept it.
        if (!c.typed.empty()) keys.insert(keys.begin(), Key_Ctrl_Backspace);
        const std::string result = Number(c.value, c.picture, c.low, c.high, "", keys);
        const std::string name = c.picture + " typed " + c.typed;
        // A refused number would be offered again and use up the script, so this stops at the
        // first row that was not accepted.
        ASSERT_FALSE(exhausted()) << name << "\n" << render();
        EXPECT_EQ(result, c.expected) << name;
        std::int16_t digits, fixed, decimals;
        const int width = Picture_Width(c.picture, digits, fixed, decimals);
        // An accepted number moves to the right edge: "42" in "4I" shows as two blanks and 42. Its
        // last cell then has the VidHigh colour, while a refused entry stays at the left in
        // Reverse.
        EXPECT_EQ(text_at(Column, Row, width), Right_Justify(c.expected, width)) << name;
        EXPECT_EQ(attr_at(Column + width - 1, Row), Colour_Set.VidHigh) << name;
        EXPECT_LE(result.size(), static_cast<std::size_t>(width)) << name;
    }
}

// The frequency tells the kinds of refusal apart: 2000 for text that is no number, 100 for a
// number outside the range or the pattern.
struct Refuse_Case {
    std::string picture;
    float low, high;
    std::string typed, message;
    int frequency;
    std::string offered_again;
};

TEST_F(NumberFieldTest, RefusalsAndTheirBeeps) {
    const std::string pattern = "Error, entry must fit the pattern '";
    const Refuse_Case cases[] = {
        {"5I", 0, 9999, "12345", "Error, number must be between 0 and 9999.", 100, "12345"},
        {"F12", -1e10f, 1e10f, "99999999999",
         "Error, number must be between " + Printf_Integer(-1e10f) + " and " + Printf_Integer(1e10f) + ".",
         100, "99999999999"},
        {"F8", 0.5f, 2.25f, "3", "Error, number must be between 0.5 and 2.25.", 100, "3"},
        {"4I", -10, 10, "5-5", "Bad number, please re-enter.", 2000, "5-5"},
        {"4I", -10, 10, "--", "Bad number, please re-enter.", 2000, "--"},
        {"6I.DD", -1e10f, 1e10f, "1.2.3", "Bad number, please re-enter.", 2000, "1.2.3"},
        {"6I.DD", -1e10f, 1e10f, "5.123", pattern + "6I.DD'.", 100, "5.123"},
        {"6i.dd", -1e10f, 1e10f, "5.123", pattern + "6I.DD'.", 100, "5.123"},
        {"DD.DD", 0, 100, "5.25", pattern + "DD.DD'.", 100, "5.25"},
        {"DD.DD", 0, 1000, "123.4", pattern + "DD.DD'.", 100, "123.4"},
        {"DDD", 0, 999, "42", pattern + "DDD'.", 100, "42"},
        // Nine whole digits leave no room for the decimals in nine columns.
        {"6I.DD", -1e10f, 1e10f, "123456789", pattern + "6I.DD'.", 100, "123456789"},
    };
    for (const auto& c : cases) {
        SetUp();
        Number("", c.picture, c.low, c.high, c.typed);
        const std::string name = c.picture + " typed " + c.typed;
        // Only a refusal leaves the field waiting with no keys left; an accepted number would have
        // returned at the Enter.
        ASSERT_TRUE(exhausted()) << name;
        EXPECT_EQ(Message_Line(), c.message) << name << "\n" << render();
        EXPECT_EQ(Tones_At(c.frequency), 1) << name;
        std::int16_t digits, fixed, decimals;
        const int width = Picture_Width(c.picture, digits, fixed, decimals);
        EXPECT_EQ(text_at(Column, Row, width), Left_Justify(c.offered_again, width)) << name;
        EXPECT_EQ(attr_at(Column, Row), Colour_Set.Reverse) << name;
    }
}

// "4I.D" is 6 wide and allows one decimal, so 7.25 is refused, but the two leading zeros are
// already gone when the field is offered again.
TEST_F(NumberFieldTest, PatternRefusalKeepsLeadingZerosRemoved) {
    Number("", "4I.D", 0, 9999, "007.25");
    EXPECT_EQ(text_at(Column, Row, 6), "7.25  ") << render();
}

// The first Enter is refused because 12345 is above 9999. Erasing and leaving with Esc must then
// return an empty value and take the error message off the screen.
TEST_F(NumberFieldTest, RefusedThenErased) {
    EXPECT_EQ(Number("", "5I", 0, 9999, "12345", {Key_Enter, Key_Ctrl_Backspace, Key_Esc}), "");
    EXPECT_FALSE(exhausted());
    EXPECT_EQ(Last_Key, Key_Esc);
    EXPECT_EQ(Message_Line(), "");
}

// A minus is taken only when the low limit is below 0, and a point only when the picture has
// decimals. Other keys are skipped and typing goes on, so "-1.2" in "4I" from 0 becomes "12". Both
// negative results lie below the limit of -1, but this test looks only at the characters that
// reached the value, not at whether the entry passes.
TEST_F(NumberFieldTest, AllowedCharactersFollowTheRangeAndDecimals) {
    struct Case {
        std::string picture;
        float low;
        std::string typed, value;
    };
    const Case cases[] = {
        {"4I", 0, "-1.2", "12"},
        {"4I", -1, "-1.2", "-12"},
        {"4I.D", 0, "-1.2", "1.2"},
        {"4I.D", -1, "-1.2", "-1.2"},
    };
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(Number("", c.picture, c.low, 9999, c.typed), c.value) << c.picture << " " << c.low;
    }
}

// In a full field the next key replaces the last character, so the 5 lands on the 4.
TEST_F(NumberFieldTest, TakesAtMostThePictureWidth) {
    EXPECT_EQ(Number("", "4I", 0, 9999, "12345"), "1235");
}

// After Setup_Program the free picture "F8" has width 0, while a counted picture such as "4I"
// works as before.
TEST_F(NumberFieldTest, SetupProgramKnowsNoFreePicture) {
    Setup_Program();
    std::int16_t digits, fixed, decimals;
    EXPECT_EQ(Picture_Width("F8", digits, fixed, decimals), 0);
    EXPECT_EQ(Number("", "4I", 0, 9999, "0042"), "42");
}

}  // namespace
