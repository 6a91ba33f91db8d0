// The calculator under the mouse: every cell of a framed key and of a hot
// letter's word stands for its keys, clicked keys flash and click as typed
// ones do, and the wheel over the tape scrolls it.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calculator/numeric_mouse.h"
#include "calculator_fixture.h"
#include "mouse_fixture.h"

namespace {

using pc::scripted::char_at;

using Key_List = std::vector<std::int16_t>;

// Copies just the first Count entries, so a comparison checks both length and order, and a click
// that stands for nothing becomes an empty list.
Key_List Keys_Of(const Clicked_Keys& clicked) { return {clicked.Keys, clicked.Keys + clicked.Count}; }

// Puts the question straight to Numeric_Click, with no calculator running. Only the position is
// set in the event. Callers run Draw_At first, so that the corner and the picture on the screen
// agree.
Key_List Click_At(int column, int row) {
    Mouse_Event event;
    event.Column = column;
    event.Row = row;
    return Keys_Of(Numeric_Click(event));
}

// In code page 437 the box-drawing characters run from B3 to DA. The tape's shade, B1, lies just
// below the range and does not count as a frame.
bool Frame_Glyph(std::uint8_t c) { return c >= 0xB3 && c <= 0xDA; }

// The cells of the keypad's keys as the picture shows them: the insides of
// its frames, each with the label it carries.
std::map<std::string, std::vector<Screen_Cell>> Drawn_Keys() {
    // The keypad's bounds, all inclusive: with the corner at 50,1 they are columns 52 to 77 and
    // rows 13 to 21. The fill below never leaves them.
    const int left = Calculator_Column + 2, right = Calculator_Column + 27;
    const int top = Calculator_Row + 12, bottom = Calculator_Row + 20;
    std::set<std::pair<int, int>> seen;
    std::map<std::string, std::vector<Screen_Cell>> keys;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            // Each cell that is neither frame nor already visited starts a new flood fill, so
            // every cell lands in exactly one region.
            if (Frame_Glyph(char_at(column, row)) || seen.count({column, row})) continue;
            std::vector<Screen_Cell> cells, todo{{column, row}};
            seen.insert({column, row});
            while (!todo.empty()) {
                const Screen_Cell cell = todo.back();
                todo.pop_back();
                cells.push_back(cell);
                for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int c = cell.Column + dc, r = cell.Row + dr;
                    // The bounds are tested before the screen is read, and the insert comes last
                    // because it also marks the cell. Marking on push keeps a cell from being
                    // queued twice.
                    if (c < left || c > right || r < top || r > bottom || Frame_Glyph(char_at(c, r)) ||
                        !seen.insert({c, r}).second)
                        continue;
                    todo.push_back({c, r});
                }
            }
            // The fill yields cells in stack order. Sorting by row and then column restores
            // reading order, without which M+ could be labelled +M.
            std::sort(cells.begin(), cells.end(), [](const Screen_Cell& a, const Screen_Cell& b) {
                return std::pair{a.Row, a.Column} < std::pair{b.Row, b.Column};
            });
            std::string label;
            for (const Screen_Cell& cell : cells)
                if (char_at(cell.Column, cell.Row) != ' ') label += static_cast<char>(char_at(cell.Column, cell.Row));
            // Regions with the same label share one entry, and a region of blanks goes under the
            // empty label. The map's size therefore counts labels, not regions.
            auto& all = keys[label];
            all.insert(all.end(), cells.begin(), cells.end());
        }
    return keys;
}

// What the calculator showed and sounded: the screen at each change, and
// the tones.
struct Run_Trace {
    std::vector<std::string> frames;
    std::vector<std::uint16_t> tones;
    bool closed = false;
};

// Trace runs the calculator on queued input and records it, so that a typed run and a clicked run
// can be compared. Draw_At leaves a picture standing from which a test reads the cells to click.
class CalculatorMouseTest : public CalculatorTest {
protected:
    // The calculator on what push() queues, from a fresh start.
    Run_Trace Trace(const std::function<void()>& push) {
        // The background is painted before the hook is set, so none of that painting enters the
        // frames.
        SetUp();
        Run_Trace trace;
        pc::scripted::on_present([&] {
            const std::string frame = pc::scripted::screen_cells();
            // A present that changes nothing is dropped, so runs compare by what was seen and not
            // by how often the screen was presented.
            if (trace.frames.empty() || trace.frames.back() != frame) trace.frames.push_back(frame);
        });
        const std::size_t tones_before = pc::scripted::tones().size();
        push();
        trace.closed = Run_Calculator({});
        // The hook holds a reference to the local trace, so it must be gone before this function
        // returns.
        pc::scripted::on_present(nullptr);
        for (std::size_t i = tones_before; i < pc::scripted::tones().size(); ++i)
            trace.tones.push_back(pc::scripted::tones()[i].divisor);
        return trace;
    }
    static void Push_Text(std::string_view text) {
        for (char c : text) push_key(static_cast<unsigned char>(c));
    }

    // The picture drawn at a corner, the calculator still waiting.
    void Draw_At(int column, int row) {
        SetUp();
        // The corner is set after SetUp and before the run, so the calculator opens there. With no
        // keys queued it stops while still open, and its picture stays on the screen.
        Calculator_Column = static_cast<std::int16_t>(column);
        Calculator_Row = static_cast<std::int16_t>(row);
        Run_Calculator({});
    }
};

TEST_F(CalculatorMouseTest, EveryCellOfEachFramedKeyStandsForItsKey) {
    const std::map<std::string, Key_List> expected = {
        {"7", {'7'}}, {"8", {'8'}}, {"9", {'9'}}, {"4", {'4'}}, {"5", {'5'}}, {"6", {'6'}},
        {"1", {'1'}}, {"2", {'2'}}, {"3", {'3'}}, {"0", {'0'}}, {".", {'.'}},
        {"*", {'*'}}, {"/", {'/'}}, {"-", {'-'}}, {"%", {'%'}}, {"+", {'+'}}, {"S", {'S'}}, {"=", {'='}},
        {"M+", {'M', '+'}}, {"M-", {'M', '-'}}, {"MR", {'M', 'R'}}, {"MC", {'M', 'C'}},
        {"", {}},   // the gap between the two blocks
    };
    // The same table must hold at both corners, which shows that the answers move with the
    // picture.
    for (auto [column, row] : {std::pair{50, 1}, {1, 3}}) {
        SCOPED_TRACE("corner " + std::to_string(column) + "," + std::to_string(row));
        Draw_At(column, row);
        const auto drawn = Drawn_Keys();
        EXPECT_EQ(drawn.size(), expected.size()) << render();
        for (const auto& [label, cells] : drawn) {
            // Together with the equal sizes this makes the drawn and expected labels the same set.
            // It is an ASSERT because at() below would throw for an unknown label.
            ASSERT_TRUE(expected.count(label)) << "a key labelled " << label;
            for (const Screen_Cell& cell : cells)
                EXPECT_EQ(Click_At(cell.Column, cell.Row), expected.at(label))
                    << label << " at " << cell.Column << "," << cell.Row;
        }
    }
}

TEST_F(CalculatorMouseTest, HotWordsStandForTheirLettersAndTheRestOfThePictureForNothing) {
    for (auto [column, row] : {std::pair{50, 1}, {1, 3}}) {
        SCOPED_TRACE("corner " + std::to_string(column) + "," + std::to_string(row));
        Draw_At(column, row);
        std::map<std::pair<int, int>, Key_List> clicks;
        std::set<std::pair<int, int>> keypad;   // the test above checks these
        for (const auto& [label, cells] : Drawn_Keys())
            for (const Screen_Cell& cell : cells) keypad.insert({cell.Column, cell.Row});
        const std::pair<std::string_view, Key_List> words[] = {
            {"Bp", {'B'}}, {"Up", {'U'}}, {"Dn", {'D'}}, {"Print", {'P'}}, {"Ca", {'C'}},
            {"cE", {'E'}}, {"Esc - Exit", {Key_Esc}},
        };
        for (const auto& [word, keys] : words) {
            const Screen_Cell at = Find_On_Screen(word);
            for (int i = 0; i < static_cast<int>(word.size()); ++i) clicks[{at.Column + i, at.Row}] = keys;
        }
        const Screen_Cell f = Find_On_Screen("F9876543210");
        clicks[{f.Column, f.Row}] = {'F'};
        // F alone gives one key, but a digit beside it gives two: the cell at offset 1 shows 9 and
        // stands for F, 9. The digit is read from the screen.
        for (int i = 1; i <= 10; ++i)
            clicks[{f.Column + i, f.Row}] = {'F', static_cast<std::int16_t>(char_at(f.Column + i, f.Row))};
        const Screen_Cell x = Find_On_Screen("X");
        // This word runs downwards, one letter to a row, and all five cells stand for X.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(char_at(x.Column, x.Row + i), "Xdate"[i]);
            clicks[{x.Column, x.Row + i}] = {'X'};
        }
        // Every cell of the picture: what it stands for, or nothing.
        for (int r = row; r < row + 22; ++r)
            for (int c = column; c < column + 30; ++c) {
                if (keypad.count({c, r})) continue;
                const auto it = clicks.find({c, r});
                // A cell missing from the map must give an empty list, so frames, tape, display
                // and blanks are checked too.
                EXPECT_EQ(Click_At(c, r), it == clicks.end() ? Key_List{} : it->second) << c << "," << r << "\n" << render();
            }
    }
}


TEST_F(CalculatorMouseTest, ClickedKeysComputeFlashAndClickAsTypedOnes) {
    Draw_At(50, 1);
    std::vector<Screen_Cell> cells;
    // The blanks around each label tell the framed key from the same character elsewhere, as in
    // F9876543210 or M+. The match starts on the left blank, hence the 1 added to the column.
    for (std::string_view label : {" 7 ", " + ", " 8 ", " = "}) {
        const Screen_Cell at = Find_On_Screen(label);
        cells.push_back({at.Column + 1, at.Row});
    }
    const Run_Trace typed = Trace([] { Push_Text("7+8="); });
    const Run_Trace clicked = Trace([&] {
        for (const Screen_Cell& cell : cells) push_click(cell.Column, cell.Row);
    });
    EXPECT_EQ(Display(), Number(15));
    EXPECT_EQ(clicked.frames, typed.frames) << "the same screens, flashes included";
    EXPECT_EQ(clicked.tones, typed.tones);
    // Two silent runs would also compare equal, so this makes sure that something sounded.
    EXPECT_FALSE(clicked.tones.empty());
}

// Each case runs twice from the same typed start, once with keys and once with the mouse. Closing,
// the last screen and all tones must agree. The positions are taken from the picture at 50,1 and
// are reused after Trace has started afresh.
TEST_F(CalculatorMouseTest, WordsOfTwoKeysTheWheelAndEsc) {
    Draw_At(50, 1);
    const Screen_Cell m_plus = Find_On_Screen("M+");
    const Screen_Cell m_minus = Find_On_Screen("M-");
    const Screen_Cell digits = Find_On_Screen("9876543210");
    const Screen_Cell three = Find_On_Screen(" 3 ");
    const Screen_Cell tape = Find_On_Screen("\xB1\xB1\xB1");
    const Screen_Cell esc = Find_On_Screen("Esc - Exit");
    const Screen_Cell display = {Calculator_Column + 12, Calculator_Row + 9};
    struct Case {
        const char* what;
        std::string before;
        std::function<void()> mouse;
        std::vector<int> keys;   // what the mouse stands for
    };
    // A word of two keys gives only its second when the first is already pending: after a typed M,
    // a click on M- counts as the minus alone. Offset 5 in 9876543210 is the 4. Cases with no keys
    // must end just as if the mouse had not been used.
    const Case cases[] = {
        {"M+", "5", [&] { push_click(m_plus.Column + 1, m_plus.Row); }, {'M', '+'}},
        {"M then the word M-", "5M", [&] { push_click(m_minus.Column, m_minus.Row); }, {'-'}},
        {"a digit after F", "5", [&] { push_click(digits.Column + 5, digits.Row); }, {'F', '4'}},
        {"a key after F", "5F", [&] { push_click(three.Column + 1, three.Row); }, {'3'}},
        {"the wheel up over the tape", "1+2+3+4+5+6+7+8+",
         [&] { push_mouse(MouseAction::WheelUp, tape.Column + 4, tape.Row + 3); }, {Key_Up, Key_Up, Key_Down}},
        {"the wheel elsewhere", "1+2+3+", [&] { push_mouse(MouseAction::WheelUp, display.Column, display.Row); }, {}},
        {"a click on the display", "1+2", [&] { push_click(display.Column, display.Row); }, {}},
        {"Esc - Exit", "12", [&] { push_click(esc.Column + 3, esc.Row); }, {Key_Esc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run_Trace typed = Trace([&] {
            Push_Text(c.before);
            for (int key : c.keys) push_key(key);
        });
        const Run_Trace clicked = Trace([&] {
            Push_Text(c.before);
            c.mouse();
            // Three keys mark the wheel case, so another case with three keys would get these
            // extra turns as well. The first turn up has already been made above, which leaves the
            // tape one line up in the end.
            if (c.keys.size() == 3) {   // the wheel: twice up, once down
                c.mouse();
                push_mouse(MouseAction::WheelDown, tape.Column + 4, tape.Row + 3);
            }
        });
        EXPECT_EQ(clicked.closed, typed.closed);
        // back() on an empty vector is undefined, so the test must stop here if nothing was
        // recorded.
        ASSERT_FALSE(typed.frames.empty());
        EXPECT_TRUE(clicked.frames.back() == typed.frames.back()) << render();
        EXPECT_EQ(clicked.tones, typed.tones);
    }
}

// The order of the input is the point: p brings up the printer's message, then comes the click,
// then the 5. Had the click answered the message, the 5 would have been entered and shown; had it
// been kept for later, the 7 would show. A display of 0 with no keys left rules out both.
TEST_F(CalculatorMouseTest, AClickNeverAnswersThePrintersMessage) {
    Draw_At(50, 1);
    const Screen_Cell seven = Find_On_Screen(" 7 ");
    SetUp();
    pc::scripted::set_printer_open_error(ENOENT);
    Push_Text("p");
    push_click(seven.Column + 1, seven.Row);
    push_key('5');
    EXPECT_FALSE(Run_Calculator({}));
    EXPECT_EQ(Display(), Number(0)) << "the 5 answered the message; the click went nowhere";
    EXPECT_EQ(pc::scripted::keys_left(), 0u);
}

}  // namespace
