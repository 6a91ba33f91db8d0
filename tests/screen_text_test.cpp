// Text utilities: fixed-width layout, cutting, trimming and searching.
#include <gtest/gtest.h>

#include <string>

#include "screen/text.h"

namespace {

// Compares the text helpers' results with tables of expected ones. Positions count from 1, and a
// search that finds nothing gives 0. The layout helpers return exactly the width asked for,
// cutting long text and filling short text with blanks. Some helpers change the string they are
// given, so the loops build a fresh one for each case.
TEST(TextLayout, CentreJustifyAndPad) {
    struct Case {
        std::string got, want;
    };
    std::string pad_short = "abc", pad_long = "abcdef";
    // With 5 blanks to share, centring puts 2 before and 3 after the text. Right_Justify keeps the
    // end of a text that is too long, Left_Justify its beginning.
    const Case cases[] = {
        {Center_Text("abc", 8), "  abc   "},
        {Center_Text("abcd", 8), "  abcd  "},
        {Center_Text("0123456789", 8), "01234567"},
        {Center_Text("abc", 0), ""},
        {Center_Text("abc", -3), ""},
        {Left_Justify("abcdef", 4), "abcd"},
        {Left_Justify("ab", 4), "ab  "},
        {Right_Justify("abcdef", 4), "cdef"},
        {Right_Justify("ab", 4), "  ab"},
        {Pad_Right(pad_short, 5), "abc  "},
        {Pad_Right(pad_long, 4), "abcd"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextCutting, SubStringAndDeleteChars) {
    EXPECT_EQ(Sub_String("Hello", 2, 3), "ell");
    EXPECT_EQ(Sub_String("Hello", 5, 9), "o");
    EXPECT_EQ(Sub_String("Hello", 6, 1), "");
    EXPECT_EQ(Sub_String("Hello", 2, 0), "");
    // Position 0 lies before the first character and gives nothing; it is not moved up to 1.
    EXPECT_EQ(Sub_String("Hello", 0, 2), "");

    struct Case {
        int position, count;
        const char* want;
    };
    // A count past the end stops at the end, a start behind the last character deletes nothing,
    // and neither does a negative count.
    const Case cases[] = {{2, 2, "adef"}, {5, 9, "abcd"}, {7, 1, "abcdef"},
                          {6, 1, "abcde"}, {1, 6, ""},     {3, -1, "abcdef"}};
    for (const Case& c : cases) {
        std::string text = "abcdef";
        Delete_Chars(text, c.position, c.count);
        EXPECT_EQ(text, c.want) << "position " << c.position << " count " << c.count;
    }
}

TEST(TextCutting, OverwriteText) {
    struct Case {
        const char* text;
        const char* target;
        int position;
        const char* want;
    };
    // A target that is too short grows: for position 6, "abc" first gets two blanks, then XY
    // follows.
    const Case cases[] = {{"XY", "abcdef", 3, "abXYef"},
                          {"XY", "abc", 6, "abc  XY"},
                          {"XYZ", "abcd", 3, "abXYZ"},
                          {"XY", "abc", 4, "abcXY"}};
    for (const Case& c : cases) {
        std::string target = c.target;
        EXPECT_EQ(Overwrite_Text(c.text, target, c.position), c.want);
    }
}

TEST(TextBlanks, TrimSqueezeAndHasText) {
    std::string tabs = "\t  \t";
    EXPECT_EQ(Trim_Right(tabs), "");
    std::string left = "  x ";
    EXPECT_EQ(Trim_Left(left), "x ");
    std::string empty;
    EXPECT_EQ(Trim_Right(empty), "");
    std::string squeeze = " 1 / 2\t/3 ";
    EXPECT_EQ(Squeeze_Blanks(squeeze), "1/2/3");
    EXPECT_EQ(Has_Text(" \t \x01"), 0);
    // 0xFF must be compared as unsigned; as a signed char it would be negative and fall below the
    // blank.
    EXPECT_EQ(Has_Text("\xFF"), 1);
    // Codes 128 and above are text, not blanks.
    std::string high = "\xB0 ";
    EXPECT_EQ(Trim_Right(high), "\xB0");
}

TEST(TextSearch, CharPosReplaceRepeat) {
    EXPECT_EQ(Char_Pos(':', "12:Name"), 3);
    EXPECT_EQ(Char_Pos('#', "12:Name"), 0);
    // The NUL that ends the text does not count as a match.
    EXPECT_EQ(Char_Pos('\0', "12:Name"), 0);
    std::string sub = "Sub1:Printer:x";
    // Putting in a NUL ends the text there, so everything from the first colon on is gone, the
    // second colon included.
    Replace_Char(':', '\0', sub);
    EXPECT_EQ(sub, "Sub1");
    std::string dashes = "1-2-3";
    Replace_Char('-', '/', dashes);
    EXPECT_EQ(dashes, "1/2/3");
    EXPECT_EQ(Repeat_Text("ab", 3), "ababab");
    EXPECT_EQ(Repeat_Text("ab", 0), "");
    EXPECT_EQ(Repeat_Text("", 5), "");
    EXPECT_EQ(Repeat_Text("ab", -2), "");
}

TEST(TextSearch, FindText) {
    struct Case {
        const char* needle;
        const char* haystack;
        int ignore_case;
        int want;
    };
    // A needle that overlaps its own false start can be missed: "aab" in "aaab" gives 0, while
    // "ab" in "aab" is found at 2. An empty needle is never found.
    const Case cases[] = {
        {"Blue", "Dark Blue", 0, 6}, {"blue", "Dark Blue", 0, 0}, {"blue", "Dark Blue", 1, 6},
        {"@$", "@$MAIN", 0, 1},      {"aab", "aaab", 0, 0},       {"ab", "aab", 0, 2},
        {"", "abc", 0, 0},           {"a", "", 0, 0},             {"abc", "ab", 0, 0},
        {"Red", "@$Blueprint:Red", 0, 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find_Text(c.needle, c.haystack, static_cast<std::uint8_t>(c.ignore_case)), c.want)
            << c.needle << " in " << c.haystack;
}

}  // namespace
