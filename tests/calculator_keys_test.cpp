// Numeric mode as a user types it: the display and the tape after each
// scenario, with printf's number texts as the oracle.
#include <cstdlib>
#include <limits>

#include "calculator/number_text.h"
#include "calculator/show_display.h"
#include "calculator_fixture.h"

namespace {

using pc::scripted::char_at;
using pc::scripted::attr_at;
using pc::scripted::render;

struct Scenario {
    std::string keys;
    std::string display;                 // the display's 18 characters
    std::vector<std::string> tape;       // the newest written lines, oldest first
};

TEST_F(CalculatorTest, AddingMachineScenarios) {
    const std::string blank = Blank_Line();
    const Scenario scenarios[] = {
        // Strictly left to right, with the total and a blank line under it.
        {"2+3*4=", Number(20), {Line(2, "+"), Line(3, "*"), Line(4, "="), Line(20, " "), blank}},
        // = does nothing while the accumulator is 0; the next operator completes 0 + 5.
        {"0+5=", Number(5), {Line(0, "+")}},
        {"0+5=+", Number(5), {Line(0, "+"), Line(5, "+")}},
        {"200+10%", Number(220), {Line(200, "+"), Line(10, "%"), Line(220, " ")}},
        {"200-10%", Number(180), {Line(200, "-"), Line(10, "%"), Line(180, " ")}},
        {"200*15%=", Number(30), {Line(200, "*"), Line(15, "%"), Line(30, " "), Line(30, "="), Line(30, " "), blank}},
        {"200*15\\", Number(30), {Line(200, "*"), Line(15, "%"), Line(30, " ")}},
        // % with nothing pending does nothing.
        {"5%", Number(5), {}},
        // Division by zero leaves the accumulator.
        {"7/0=", Number(7), {Line(7, "/"), Line(0, "="), Line(7, " "), blank}},
        // An operator without a new number re-uses the operand.
        {"5+3++", Number(11), {Line(5, "+"), Line(3, "+"), Line(3, "+")}},
        {"2+3=*4=", Number(20), {Line(3, "="), Line(5, " "), blank, Line(5, "*"), Line(4, "="), Line(20, " "), blank}},
        // A subtotal has no blank line under it.
        {"2+3s", Number(5), {Line(2, "+"), Line(3, "S"), Line(5, " ")}},
        {"2+3S+1=", Number(6), {Line(2, "+"), Line(3, "S"), Line(5, " "), Line(5, "+"), Line(1, "="), Line(6, " "), blank}},
        {"2+9e3=", Number(5), {Line(2, "+"), Line(3, "="), Line(5, " "), blank}},
        {"123\b4", Number(124), {}},
        {"1.25+1.5=", Number(2.75), {Line(1.25, "+"), Line(1.5, "="), Line(2.75, " "), blank}},
        // The memory lives through clear all; MR recalls it without the entry.
        {"12m+c4mr", Number(12), {Line(12, "M+"), Line(0, "CA"), blank, Line(12, "MR")}},
        {"12M+E3M-MR", Number(9), {Line(12, "M+"), Line(3, "M-"), Line(9, "MR")}},
        {"12M+MCMR", Number(0), {Line(12, "M+"), Line(12, "MC"), blank, Line(0, "MR")}},
        // A result that rounds to zero shows no minus sign, on the display
        // and on the tape alike.
        {"1-2=*0=", Number(0), {Line(2, "="), Line(-1, " "), blank, Line(-1, "*"), Line(0, "="), Line(0, " "), blank}},
        // Keys that are not the calculator's do nothing.
        {"7qz!" "\t", Number(7), {}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.keys);
        SetUp();
        EXPECT_FALSE(Run_Calculator(Keys(s.keys)));
        EXPECT_EQ(Display(), s.display) << render();
        EXPECT_EQ(Tape_Window(), Window_Of(s.tape)) << render();
    }
}

TEST_F(CalculatorTest, DigitLimitsFollowTheDecimals) {
    struct Case {
        std::string keys, display;
    };
    const Case cases[] = {
        // 2 decimals: 15 digits before the point and 2 after it.
        {std::string(20, '1') + ".2999", Number(std::strtold("111111111111111.29", nullptr))},
        // 0 decimals: the point does nothing and 18 digits fit.
        {"f0" + std::string(20, '1') + ".5", Number(std::strtold("111111111111111111", nullptr), 0)},
        {"f5" + std::string(20, '7'), Number(std::strtold("777777777777", nullptr), 5)},
        {"f9" + std::string(10, '3') + ".123456789999", Number(std::strtold("33333333.123456789", nullptr), 9)},
        // F 9 would need 19 characters for 123456789: refused; F 5 fits.
        {"123456789F9", Number(123456789)},
        {"123456789F5", Number(123456789, 5)},
        {"F", Number(0)},
        {"Fx", Number(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        EXPECT_FALSE(Run_Calculator(Keys(c.keys)));
        EXPECT_EQ(Display(), c.display);
    }
}

// The display overflows: E and 0, the tape's line shows E in its mark, and
// nothing but clear all is taken, not even Esc or a move.
TEST_F(CalculatorTest, OverflowAndItsOnlyExit) {
    std::vector<int> keys = Keys("999999999999999*999999999999999=");
    keys.insert(keys.end(), {'5', Key_Esc, Key_F3, 'M', '+', 'p', Key_Up});
    EXPECT_FALSE(Run_Calculator(keys)) << "Esc did not close it";
    const double big = 999999999999999.0;
    EXPECT_EQ(Signs(), " E");
    EXPECT_EQ(attr_at(Calculator_Column + 7, Calculator_Row + 9), Colour_Set.VidHigh);
    EXPECT_EQ(Display(), Number(0));
    EXPECT_EQ(Calculator_Column, 50) << "F3 did not move it";
    EXPECT_TRUE(pc::scripted::printed().empty());
    EXPECT_EQ(Tape_Window(), Window_Of({Line(big, "*"), Line(big, "="), Number(0) + " E ", Blank_Line()}));

    SetUp();
    keys.insert(keys.end(), {'c', '4'});
    EXPECT_FALSE(Run_Calculator(keys));
    EXPECT_EQ(Signs(), "  ");
    EXPECT_EQ(Display(), Number(4));
    EXPECT_EQ(Tape_Window(), Window_Of({Line(big, "*"), Line(big, "="), Number(0) + " E ", Blank_Line(),
                                        Line(0, "CA"), Blank_Line()}));
}

// Esc while M or F waits for its second key closes the calculator and gives
// back the screen and the cursor.
TEST_F(CalculatorTest, EscClosesEvenWhileMOrFWaits) {
    Set_Cursor(12, 7);
    const std::uint16_t shape = 0x0607;
    Set_Cursor_Shape(shape);
    Screen_Copy before;
    Save_Screen(before);
    for (std::string first : {"5m", "5f", "", "12M+F3"}) {
        SCOPED_TRACE(first);
        std::vector<int> keys = Keys(first);
        keys.push_back(Key_Esc);
        ASSERT_TRUE(Run_Calculator(keys));
        Screen_Copy after;
        Save_Screen(after);
        EXPECT_TRUE(after == before) << render();
        EXPECT_EQ(Cursor_Column(), 12);
        EXPECT_EQ(Cursor_Row(), 7);
        EXPECT_EQ(pc::cursor_shape(), shape);
    }
}

TEST_F(CalculatorTest, TapeScrollsWithinItsEnds) {
    // Nine lines: 1 + ... 9 +, then the writing line.
    std::string entries;
    for (char d = '1'; d <= '9'; ++d) entries += std::string(1, d) + "+";
    std::vector<std::string> lines;
    for (int d = 1; d <= 9; ++d) lines.push_back(Line(d, "+"));
    auto window_before = [&](std::size_t anchor) {   // the lines before the anchor line
        return Window_Of({lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(anchor)});
    };
    struct Case {
        std::vector<int> keys;
        std::size_t anchor;   // 9 = the writing line
    };
    const Case cases[] = {
        {{Key_Down}, 9},                              // nothing newer than the newest view
        {{Key_Up}, 8},                                // exactly one line
        {{'u', 'U', 'd'}, 8},
        {{Key_PgUp}, 2},
        {{Key_PgUp, Key_PgUp}, 0},                    // no line at all: the oldest is the anchor
        {{Key_PgUp, Key_PgUp, Key_Up, 'u'}, 0},
        {{Key_PgUp, Key_PgUp, Key_PgDn}, 7},
        {{Key_PgUp, Key_PgDn, Key_PgDn, 'D'}, 9},
        {{Key_Up, Key_Up, '5', '+'}, 10},             // an entry brings the newest back
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<int> keys = Keys(entries);
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        EXPECT_FALSE(Run_Calculator(keys));
        if (c.anchor == 10) {
            std::vector<std::string> more = lines;
            more.push_back(Line(5, "+"));
            EXPECT_EQ(Tape_Window(), Window_Of(more));
        } else {
            EXPECT_EQ(Tape_Window(), window_before(c.anchor)) << "case with anchor " << c.anchor << "\n" << render();
        }
    }
}

// F1 to F4 put back what was under the picture; a redraw leaves the memory
// sign blank though the memory holds a value; the corner holds for the next
// opening.
TEST_F(CalculatorTest, MovingRestoresWhatWasUnder) {
    Screen_Copy under;
    Save_Screen(under);
    struct Corner {
        int key, column, row;
    };
    for (const Corner& corner : {Corner{Key_F1, 1, 1}, Corner{Key_F2, 50, 1}, Corner{Key_F3, 1, 3}, Corner{Key_F4, 50, 3}}) {
        SCOPED_TRACE(corner.key);
        SetUp();
        std::vector<int> keys = Keys("7M+E1+");
        keys.push_back(Key_F3);
        keys.push_back(corner.key);
        EXPECT_FALSE(Run_Calculator(keys));
        EXPECT_EQ(Calculator_Column, corner.column);
        EXPECT_EQ(Calculator_Row, corner.row);
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                const bool inside = column >= corner.column && column < corner.column + 30 &&
                                    row >= corner.row && row < corner.row + 22;
                if (inside) continue;
                const std::size_t at = static_cast<std::size_t>(Cell_Offset(column, row));
                ASSERT_EQ(char_at(column, row), under[at]) << column << "," << row << "\n" << render();
                ASSERT_EQ(attr_at(column, row), under[at + 1]) << column << "," << row;
            }
        }
        EXPECT_EQ(Signs(), "  ") << "the memory sign is blank after a move";
        EXPECT_EQ(Display(), Number(1));
        EXPECT_EQ(Tape_Window(), Window_Of({Line(7, "M+"), Line(1, "+")}));
    }
    // The memory sign shows until then.
    SetUp();
    EXPECT_FALSE(Run_Calculator(Keys("7M+")));
    EXPECT_EQ(Signs(), "M ");
    EXPECT_EQ(attr_at(Calculator_Column + 6, Calculator_Row + 9), Colour_Set.VidHigh);
    // The corner lives for the run: the next opening stands at F3's corner.
    SetUp();
    Calculator_Column = 1, Calculator_Row = 3;
    EXPECT_FALSE(Run_Calculator({}));
    EXPECT_EQ(pc::scripted::text_at(1, 24, 12), "\xC8\xCD" "Esc - Exit");
}

// Every opening takes today's date for date mode, and starts from zero.
TEST_F(CalculatorTest, EachOpeningStartsAfresh) {
    EXPECT_TRUE(Run_Calculator(Keys("12+M+\x1b")));
    EXPECT_EQ(Calendar_Date, "12/16/26");
    pc::scripted::set_local_time(2041, 3, 5, 23, 59, 0);
    EXPECT_FALSE(Run_Calculator(Keys("MR")));
    EXPECT_EQ(Calendar_Date, "03/05/41");
    EXPECT_EQ(Display(), Number(0)) << "the memory belonged to the last opening";
    EXPECT_EQ(Tape_Window(), Window_Of({Line(0, "MR")}));
}

// Values no key can reach: never an overrun, never "inf" or "nan".
TEST_F(CalculatorTest, NumbersThatDoNotFitOverflow) {
    struct Case {
        double value;
        std::int16_t decimals;
        bool fits;
        std::string text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {inf, 2, false, Number(0)},
        {-inf, 9, false, Number(0, 9)},
        {std::numeric_limits<double>::quiet_NaN(), 2, false, Number(0)},
        {1e300, 2, false, Number(0)},
        {-1e300, 0, false, Number(0, 0)},
        {1e17, 0, true, Number(1e17, 0)},
        {1e17, 1, false, Number(0, 1)},
        {-99999999999999.99, 2, true, Number(-99999999999999.99)},
        {-999999999999999.9, 2, false, Number(0)},
        {-0.0, 2, true, Number(0)},
        {-0.004, 2, true, Number(0)},
        {-0.005, 3, true, Number(-0.005, 3)},
    };
    Tape tape;
    ASSERT_TRUE(Start_Tape(tape));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string text;
        EXPECT_EQ(Number_Text(c.value, c.decimals, text), c.fits);
        EXPECT_EQ(text, c.text);

        Draw_Calculator();
        std::uint8_t error = 0;
        Show_Display(c.value, c.decimals, error);
        EXPECT_EQ(error, c.fits ? 0 : 1);
        EXPECT_EQ(Display(), c.text);
        EXPECT_EQ(Signs(), c.fits ? "  " : " E");

        Add_Tape_Line(tape, c.value, c.decimals, " +", 0);
        EXPECT_EQ(Tape_Window().back(), c.text + (c.fits ? "  +" : " E+"));
    }
}

// The tape keeps its newest lines: past the limit the oldest go, as when
// memory runs out.
TEST_F(CalculatorTest, TapeIsBounded) {
    Tape tape;
    ASSERT_TRUE(Start_Tape(tape));
    const int entries = static_cast<int>(Tape_Line_Limit) + 4465;
    for (int i = 1; i <= entries; ++i) Add_Tape_Line(tape, i, 0, " +", 0);
    EXPECT_EQ(tape.Line_Count, Tape_Line_Limit);
    EXPECT_EQ(tape.First_Line->Previous, nullptr);
    EXPECT_EQ(std::string(tape.First_Line->Text), Line(entries - static_cast<int>(Tape_Line_Limit) + 2, "+", 0));
    EXPECT_EQ(std::string(tape.Writing_Line->Previous->Text), Line(entries, "+", 0));
    EXPECT_EQ(Tape_View, tape.Writing_Line);
    std::size_t counted = 0;
    for (const Tape_Line* line = tape.First_Line; line; line = line->Next) ++counted;
    EXPECT_EQ(counted, Tape_Line_Limit);
    // Scrolled to the oldest line, the view stays on the tape as lines go.
    Tape_View = tape.First_Line;
    Add_Tape_Line(tape, 1, 0, " +", 1);
    EXPECT_EQ(tape.Line_Count, Tape_Line_Limit);
    EXPECT_EQ(Tape_View, tape.Writing_Line);
}

}  // namespace
