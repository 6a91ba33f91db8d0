// The critical-error pop-up itself: its texts and columns, the beeps, the
// keys that move and confirm the highlight, the printer prompt, what it
// gives back, and the video setup program's whole-screen generation.
#include <string>
#include <vector>

#include "critical_fixture.h"

namespace {

using pc::scripted::attr_at;
using pc::scripted::char_at;
using pc::scripted::push_key;
using pc::scripted::render;

// Characters and attributes of the same cells, kept in two strings of equal length, so one
// comparison covers both what is shown and its colours.
struct Cells {
    std::string chars, attrs;
    bool operator==(const Cells&) const = default;
};

// Both bounds are included and columns count from 1: Rows(1, 25) gives 2000 cells, with column c
// of row r at index (r - 1) * 80 + c - 1.
Cells Rows(int first, int last) {
    Cells cells;
    for (int row = first; row <= last; ++row)
        for (int column = 1; column <= 80; ++column) {
            cells.chars += static_cast<char>(char_at(column, row));
            cells.attrs += static_cast<char>(attr_at(column, row));
        }
    return cells;
}

// Columns count from 1, and the last choice just fits: Ignore error has 12 characters, from column
// 69 to 80.
constexpr int Choice_Columns[3] = {39, 54, 69};

class CriticalTest : public CriticalFixture {
protected:
    // Column c of row r gets attribute 3r + c and character '!' + (7c + r) % 90, so cell (1, 1)
    // holds ')' with attribute 4, and the characters stay between '!' and 'z'. A row put back one
    // cell off would not compare equal.
    void Begin(Generation generation) override {
        CriticalFixture::Begin(generation);
        // Something to give back: every cell differs from its neighbours.
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column)
                Put_Text(column, row, static_cast<std::uint8_t>(row * 3 + column),
                         std::string(1, static_cast<char>('!' + (column * 7 + row) % 90)));
        // Marks for Expect_Answer, which wants this same shape and key after the pop-up; a change
        // to either must be made there too.
        Set_Cursor_Shape(0x0D0E);
        Last_Key = Key_F2;
    }

    struct Outcome {
        bool answered = false;          // false: it still waited when the keys ran out
        Critical_Answer answer{};
        std::vector<Cells> row_25;      // row 25 at every wait
        std::vector<int> highlights;    // the highlighted choice, each change once
    };

    static Outcome Pop_Up(int code, std::vector<int> keys) {
        Outcome outcome;
        // Installed before the handler runs and removed before returning, because it writes to the
        // local outcome.
        pc::scripted::on_present([&] {
            Cells row = Rows(25, 25);
            outcome.row_25.push_back(row);
            // The first cell of each choice tells whether it is highlighted. Repeated presents of
            // one highlight add nothing, so a third Right at the last choice still leaves 0, 1, 2.
            for (int choice = 0; choice < 3; ++choice)
                if (attr_at(Choice_Columns[choice], 25) == Colour_Set.Reverse &&
                    (outcome.highlights.empty() || outcome.highlights.back() != choice))
                    outcome.highlights.push_back(choice);
        });
        for (int key : keys) push_key(key);
        pc::scripted::run([&] {
            outcome.answer = Critical_Error_Handler(code);
            outcome.answered = true;
            return 0;
        });
        pc::scripted::on_present(nullptr);
        return outcome;
    }

    // The pop-up answered with these keys, and gave back the screen, the
    // cursor shape and Last_Key as it found them.
    static Outcome Expect_Answer(int code, const std::vector<int>& keys, Critical_Answer answer) {
        const Cells before = Rows(1, 25);
        Outcome outcome = Pop_Up(code, keys);
        EXPECT_TRUE(outcome.answered);
        EXPECT_EQ(outcome.answer, answer);
        EXPECT_TRUE(Rows(1, 25) == before) << render();
        EXPECT_EQ(pc::cursor_shape(), 0x0D0E);
        EXPECT_EQ(Last_Key, Key_F2);
        return outcome;
    }

    // Row 25 as the pop-up shows it with this choice highlighted.
    static Cells Expected_Row(const std::string& text, const std::string& second, int highlighted) {
        // Starts as 80 blanks in Normal with the texts laid over them, so the gaps between the
        // texts must be blank and in the normal colour too.
        Cells row{std::string(80, ' '), std::string(80, static_cast<char>(Colour_Set.Normal))};
        auto place = [&](int column, const std::string& t, std::uint8_t attribute) {
            row.chars.replace(static_cast<std::size_t>(column - 1), t.size(), t);
            row.attrs.replace(static_cast<std::size_t>(column - 1), t.size(), std::string(t.size(), static_cast<char>(attribute)));
        };
        place(1, text, Colour_Set.VidHigh);
        const std::string choices[3] = {"Try again", second, "Ignore error"};
        for (int choice = 0; choice < 3; ++choice)
            place(Choice_Columns[choice], choices[choice], choice == highlighted ? Colour_Set.Reverse : Colour_Set.VidHigh);
        return row;
    }
};

TEST_F(CriticalTest, EachCodeShowsItsTextAndTheThreeChoices) {
    const std::vector<std::string> texts = {
        "Diskette is write-protected:", "Unknown unit:", "Drive not ready:", "Unknown command:",
        "Data Error (CRC):", "Bad request structure length:", "Seek error:", "Unknown media type:",
        "Sector not found:", "Printer off-line:", "Write fault:", "Read fault:", "General failure:"};
    std::vector<std::pair<int, std::string>> cases;
    // The position in texts is the code, so the order of the list matters: 2 is Drive not ready, 9
    // is Printer off-line.
    for (std::size_t code = 0; code < texts.size(); ++code) cases.emplace_back(static_cast<int>(code), texts[code]);
    // Beyond the table: the most general text.
    for (int code : {13, 19, 255, -1}) cases.emplace_back(code, "General failure:");
    for (const auto& [code, text] : cases) {
        SCOPED_TRACE("code " + std::to_string(code));
        SetUp();
        const Cells before = Rows(1, 25);
        Outcome outcome = Pop_Up(code, {Key_Enter});
        ASSERT_TRUE(outcome.answered);
        EXPECT_EQ(outcome.answer, Critical_Answer::Retry) << "Enter on Try again";
        ASSERT_FALSE(outcome.row_25.empty());
        EXPECT_TRUE(outcome.row_25.back() == Expected_Row(text, "Exit to DOS", 0))
            << outcome.row_25.back().chars;
        EXPECT_TRUE(Rows(1, 25) == before) << render();
    }
}

TEST_F(CriticalTest, SixLowAndHighBeepPairs) {
    Pop_Up(2, {Key_Enter});
    std::vector<std::pair<std::int64_t, std::uint16_t>> got, want;
    const auto& tones = pc::scripted::tones();
    ASSERT_FALSE(tones.empty());
    for (const auto& tone : tones) got.emplace_back(tone.at_us - tones.front().at_us, tone.divisor);
    for (std::int64_t pair = 0; pair < 6; ++pair) {
        // Each pair lasts 100000 us: pair 2 starts its low tone at 200000, ends it and starts the
        // high one at 250000, and ends that at 300000. Integer division gives the divisors 11932
        // and 596; a zero ends a tone. Pair 3 starts at the very moment pair 2 stops, so the zero
        // must come first.
        const std::int64_t at = pair * 100000;
        want.insert(want.end(), {{at, 1193280 / 100}, {at + 50000, 0}, {at + 50000, 1193280 / 2000}, {at + 100000, 0}});
    }
    EXPECT_EQ(got, want);
}

// Arrows move, letters only move, Enter alone confirms; every answer gives
// back row 25, the cursor shape and Last_Key exactly.
TEST_F(CriticalTest, KeysMoveTheHighlightAndEnterChooses) {
    struct Case {
        std::string name;
        std::vector<int> keys;
        std::vector<int> highlights;
        Critical_Answer answer;
    };
    // The expected highlights begin with 0, the choice highlighted at the start. For I, Left,
    // Enter the letter jumps to 2 and Left steps back to 1, which Enter answers as End_Program; an
    // arrow that can go no further adds no entry.
    const std::vector<Case> cases = {
        {"Enter", {Key_Enter}, {0}, Critical_Answer::Retry},
        {"Right x3 stops on Ignore error", {Key_Right, Key_Right, Key_Right, Key_Enter}, {0, 1, 2}, Critical_Answer::Ignore},
        {"I, Left, Enter", {'I', Key_Left, Key_Enter}, {0, 2, 1}, Critical_Answer::End_Program},
        {"Left at the start", {Key_Left, Key_Enter}, {0}, Critical_Answer::Retry},
        {"Esc does nothing", {Key_Esc, Key_Esc, Key_Enter}, {0}, Critical_Answer::Retry},
        {"e", {'e', Key_Enter}, {0, 1}, Critical_Answer::End_Program},
        {"E", {'E', Key_Enter}, {0, 1}, Critical_Answer::End_Program},
        {"s", {'s', Key_Enter}, {0, 1}, Critical_Answer::End_Program},
        {"S", {'S', Key_Enter}, {0, 1}, Critical_Answer::End_Program},
        {"i", {'i', Key_Enter}, {0, 2}, Critical_Answer::Ignore},
        {"i then t", {'i', 't', Key_Enter}, {0, 2, 0}, Critical_Answer::Retry},
        {"T", {Key_Right, 'T', Key_Enter}, {0, 1, 0}, Critical_Answer::Retry},
        {"the setup program's letters do nothing here", {'q', 'Q', 'c', 'C', Key_Tab, ' ', Key_Enter}, {0},
         Critical_Answer::Retry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Outcome outcome = Expect_Answer(10, c.keys, c.answer);
        EXPECT_EQ(outcome.highlights, c.highlights);
        EXPECT_EQ(pc::scripted::keys_left(), 0u);
    }
}

TEST_F(CriticalTest, LettersNeverConfirm) {
    // Without an Enter the handler goes on waiting until the keys are used up, whatever choice the
    // letters, the arrow and Esc left highlighted.
    Outcome outcome = Pop_Up(0, {'i', 'e', Key_Right, Key_Esc});
    EXPECT_FALSE(outcome.answered);
    EXPECT_TRUE(pc::scripted::exhausted()) << "still waiting for Enter";
    EXPECT_EQ(pc::cursor_shape(), 0x2000) << "the cursor stays hidden while it waits";
}

// The menu program's pop-up reads the keyboard itself: no pending key, no
// idle clock and no blanker over it.
TEST_F(CriticalTest, MenuProgramReadsKeysWithoutHooks) {
    static int idle_calls;
    // A static keeps its value if the test runs again in one process, so it is cleared here; being
    // static also lets the lambda below count without a capture.
    idle_calls = 0;
    // Were this hook read, i would highlight Ignore error, Right could go no further and Enter
    // would answer Ignore; End_Program shows that only the pushed keys counted.
    Pending_Key_Hook = [] { return static_cast<std::int16_t>('i'); };
    Idle_Hook = [] { ++idle_calls; };
    pc::scripted::push_idle(600000);
    Outcome outcome = Pop_Up(2, {Key_Right, Key_Enter});
    ASSERT_TRUE(outcome.answered);
    EXPECT_EQ(outcome.answer, Critical_Answer::End_Program);
    EXPECT_EQ(idle_calls, 0);
}

TEST_F(CriticalTest, PrinterPromptWhateverTheCode) {
    struct Case {
        std::vector<int> keys;
        Critical_Answer answer;
        bool stopped;
    };
    const Case cases[] = {
        {{Key_Enter}, Critical_Answer::Retry, false},
        {{'s', Key_Enter}, Critical_Answer::Fail, true},
        {{Key_Right, Key_Enter}, Critical_Answer::Fail, true},
        {{'i', Key_Enter}, Critical_Answer::Fail, false},
    };
    // Code 9 is the printer's own text; the others have different texts when nothing prints, and
    // 40 lies beyond the table.
    for (int code : {9, 0, 2, 10, 12, 40}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("code " + std::to_string(code) + ", keys " + std::to_string(c.keys.size()));
            SetUp();
            Printing = 1;
            const Outcome outcome = Expect_Answer(code, c.keys, c.answer);
            // Stop Print and Ignore error both answer Fail; Print_Abort is what tells them apart.
            EXPECT_EQ(Print_Abort, c.stopped ? 1 : 0);
            ASSERT_FALSE(outcome.row_25.empty());
            EXPECT_EQ(outcome.row_25.front().chars, Expected_Row("Printer off-line:", "Stop Print", 0).chars);
        }
    }
}

class CriticalSetupTest : public CriticalTest {
protected:
    // Begin still runs the version in CriticalTest, which paints the screen and sets the cursor
    // and key, so Expect_Answer works here unchanged.
    void SetUp() override { Begin(Generation::Setup_Program); }
};

// The video setup program: the whole screen kept, keys through Get_Key
// (its hooks are the defaults), and the letters C, Q and T.
TEST_F(CriticalSetupTest, LettersAndWholeScreen) {
    struct Case {
        std::string name;
        std::vector<int> keys;
        Critical_Answer answer;
    };
    // The letters do not follow the labels: the choices still read Exit to DOS and Ignore error,
    // but Q and C reach them. C then t goes from choice 2 back to 0.
    const std::vector<Case> cases = {
        {"q", {'q', Key_Enter}, Critical_Answer::End_Program},
        {"Q", {'Q', Key_Enter}, Critical_Answer::End_Program},
        {"c", {'c', Key_Enter}, Critical_Answer::Ignore},
        {"C", {'C', Key_Enter}, Critical_Answer::Ignore},
        {"C then t", {'C', 't', Key_Enter}, Critical_Answer::Retry},
        {"C then T", {'C', 'T', Key_Enter}, Critical_Answer::Retry},
        {"the menu program's letters do nothing here", {'e', 'E', 's', 'S', 'i', 'I', Key_Esc, Key_Enter},
         Critical_Answer::Retry},
        {"Right x3", {Key_Right, Key_Right, Key_Right, Key_Enter}, Critical_Answer::Ignore},
        {"Right, Right, Left", {Key_Right, Key_Right, Key_Left, Key_Enter}, Critical_Answer::End_Program},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Expect_Answer(0, c.keys, c.answer);
    }
}

// The screen is taken whole: a change to another row while it waits (the
// terminal redrawn, say) is put back as it was before the error.
TEST_F(CriticalSetupTest, RestoresEveryRow) {
    const Cells before = Rows(1, 25);
    bool scribbled = false;
    pc::scripted::push_keys({Key_Right, Key_Enter});
    pc::scripted::on_present([&] {
        // The D of Diskette is the sign that the pop-up has been drawn and the screen already
        // kept; before that this cell holds 'A' from Begin. A scribble made earlier would be kept
        // as part of the original.
        if (!scribbled && char_at(1, 25) == 'D') {
            Put_Text(1, 1, 0x4F, std::string(80, '#'));
            scribbled = true;
        }
    });
    Critical_Answer answer{};
    pc::scripted::run([&] {
        answer = Critical_Error_Handler(0);
        return 0;
    });
    EXPECT_TRUE(scribbled);
    EXPECT_EQ(answer, Critical_Answer::End_Program);
    EXPECT_TRUE(Rows(1, 25) == before) << render();
}

TEST_F(CriticalSetupTest, DoesNotPrintSoNoPrinterPrompt) {
    Printing = 1;
    // With Printing set, the menu program would offer Stop Print and answer Fail; here q still
    // leads to Exit to DOS, and Print_Abort stays 0.
    Outcome outcome = Pop_Up(2, {'q', Key_Enter});
    ASSERT_TRUE(outcome.answered);
    EXPECT_EQ(outcome.answer, Critical_Answer::End_Program);
    EXPECT_EQ(Print_Abort, 0);
    ASSERT_FALSE(outcome.row_25.empty());
    EXPECT_EQ(outcome.row_25.front().chars, Expected_Row("Drive not ready:", "Exit to DOS", 0).chars);
}

TEST_F(CriticalSetupTest, GetKeyTakesThePendingKeyHook) {
    // Whatever a program binds there, the setup generation's key reader is
    // Get_Key: a pending Enter confirms at once.
    Pending_Key_Hook = [] { return static_cast<std::int16_t>(Key_Enter); };
    // The q stays unread because the hook's Enter comes first and confirms Try again, which is
    // highlighted at the start. Last_Key is back at Key_F2 although Get_Key took a key.
    Outcome outcome = Pop_Up(0, {'q'});
    ASSERT_TRUE(outcome.answered);
    EXPECT_EQ(outcome.answer, Critical_Answer::Retry);
    EXPECT_EQ(pc::scripted::keys_left(), 1u);
    EXPECT_EQ(Last_Key, Key_F2);
}

}  // namespace
