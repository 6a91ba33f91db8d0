// The line reader of text files: line ends, long lines and the end of the
// bytes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "screen/read_line.h"

namespace {

// Splits byte strings into lines by calling Read_Line until it reports the end. False means the
// bytes ran out, but the line may still hold text without a line end, so a last line is kept
// unless it is empty. The stream carries the position from call to call.
std::vector<std::string> All_Lines(std::string_view bytes, std::size_t maximum) {
    Line_Stream stream{bytes};
    std::vector<std::string> lines;
    std::string line;
    for (;;) {
        const bool more = Read_Line(stream, line, maximum);
        if (!more && line.empty()) break;
        lines.push_back(line);
        if (!more) break;
    }
    return lines;
}

TEST(ReadLineTest, LineEndsAndLimits) {
    struct Case {
        std::string_view bytes;
        std::size_t maximum;
        std::vector<std::string> lines;
    };
    // A line cut at the maximum leaves its line end unread, so "abc\r\n" with 3 gives "abc" and
    // then an empty line. 0x1A is dropped only at the very end of the bytes.
    const Case cases[] = {
        {"ab\rcd\r", 127, {"ab", "cd"}},
        {"ab\r\ncd\r\n", 127, {"ab", "cd"}},
        {"ab\ncd\n", 127, {"ab", "cd"}},
        {"ab\r\r\ncd", 127, {"ab", "", "cd"}},
        {"abcdefg\r", 3, {"abc", "def", "g"}},
        {"abc\r\n", 3, {"abc", ""}},
        {"last\x1a", 127, {"last"}},
        {"x\x1a\ry\x1a", 127, {"x\x1a", "y"}},
        {"", 127, {}},
        {std::string_view("a\0b\r", 4), 127, {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(All_Lines(c.bytes, c.maximum), c.lines) << c.bytes;
}

TEST(ReadLineTest, EndOfStreamReportsFalseWithTheRest) {
    Line_Stream stream{"one\rtwo"};
    std::string line;
    EXPECT_TRUE(Read_Line(stream, line, 127));
    EXPECT_EQ(line, "one");
    EXPECT_FALSE(Read_Line(stream, line, 127));
    EXPECT_EQ(line, "two");
    // Reading on past the end is allowed and empties the line, so old text does not linger.
    EXPECT_FALSE(Read_Line(stream, line, 127));
    EXPECT_EQ(line, "");
}

}  // namespace
