// The critical-error prompt under the mouse: a click highlights a choice,
// a second click on the choice a click highlighted answers with it.
#include <string>
#include <vector>

#include "critical_fixture.h"
#include "mouse_fixture.h"

namespace {

constexpr std::string_view Choices[3] = {"Try again", "Exit to DOS", "Ignore error"};
// Matched by index with Choices, from left to right on row 25.
constexpr Critical_Answer Answers[3] = {Critical_Answer::Retry, Critical_Answer::End_Program,
                                        Critical_Answer::Ignore};

class CriticalMouseTest : public CriticalFixture {
protected:
    struct Outcome {
        bool answered = false;
        Critical_Answer answer{};
    };
    // The pop-up for a drive error on what was pushed.
    static Outcome Pop_Up() {
        // answered is set only after the handler returns: when the pushed events run out first,
        // run() ends with it still false, and answer then means nothing.
        Outcome outcome;
        pc::scripted::run([&] {
            outcome.answer = Critical_Error_Handler(2);
            outcome.answered = true;
            return 0;
        });
        return outcome;
    }
    // Where each choice stands while the pop-up waits.
    std::vector<Screen_Cell> Choice_Cells() {
        // Nothing is pushed, so the pop-up waits until the run ends; the hook notes the cells at
        // the first present only. It refers to the local cells and must be removed before
        // returning, and Begin then starts over so the caller's clicks meet a fresh pop-up.
        std::vector<Screen_Cell> cells;
        pc::scripted::on_present([&] {
            if (cells.empty())
                for (std::string_view choice : Choices) cells.push_back(Find_On_Screen(choice));
        });
        Pop_Up();
        pc::scripted::on_present(nullptr);
        Begin(Library_Generation);
        return cells;
    }
};

TEST_F(CriticalMouseTest, TwoClicksOnAnyCellOfAChoiceAnswerWithIt) {
    for (Generation generation : {Generation::Menu_Program, Generation::Setup_Program}) {
        Begin(generation);
        const std::vector<Screen_Cell> cells = Choice_Cells();
        ASSERT_EQ(cells.size(), 3u);
        for (int choice = 0; choice < 3; ++choice) {
            for (int i = 0; i < static_cast<int>(Choices[choice].size()); ++i) {
                SCOPED_TRACE(std::string(Choices[choice]) + " cell " + std::to_string(i));
                Begin(generation);
                // No Enter follows, so the answer can come only from the second click. The last
                // cell counts as well as the first: for Ignore error, i runs from 0 to 11.
                push_click(cells[choice].Column + i, 25);
                push_click(cells[choice].Column + i, 25);
                const Outcome outcome = Pop_Up();
                ASSERT_TRUE(outcome.answered);
                EXPECT_EQ(outcome.answer, Answers[choice]);
            }
        }
    }
}

TEST_F(CriticalMouseTest, OneClickOnlyHighlights) {
    const std::vector<Screen_Cell> cells = Choice_Cells();
    ASSERT_EQ(cells.size(), 3u);
    // Just left of the first and the second choice: cells that belong to neither.
    const int before_first = cells[0].Column - 1;
    const int between = cells[1].Column - 1;
    struct Case {
        const char* what;
        std::vector<std::vector<int>> events;   // {column, row} clicks, or {key}
        Critical_Answer answer;                 // with Enter after them
    };
    // In the case with keys, the first click highlights Exit to DOS, Right moves to Ignore error,
    // the next click brings the highlight back, and Right moves it on again. Had that second click
    // confirmed, the answer would be End_Program, not Ignore.
    const Case cases[] = {
        {"one click", {{cells[2].Column, 25}}, Critical_Answer::Ignore},
        {"clicks on two choices", {{cells[2].Column, 25}, {cells[1].Column, 25}}, Critical_Answer::End_Program},
        {"a key between the clicks: the second only highlights",
         {{cells[1].Column, 25}, {Key_Right}, {cells[1].Column, 25}, {Key_Right}}, Critical_Answer::Ignore},
        {"the error text", {{1, 25}, {1, 25}}, Critical_Answer::Retry},
        {"between the choices", {{between, 25}, {between, 25}, {before_first, 25}}, Critical_Answer::Retry},
        {"the row above", {{cells[1].Column, 24}, {cells[1].Column, 24}}, Critical_Answer::Retry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin(Generation::Menu_Program);
        Push_Clicks_And_Keys(c.events);
        // Enter reveals where the events left the highlight, which starts on Try again.
        push_key(Key_Enter);
        const Outcome outcome = Pop_Up();
        ASSERT_TRUE(outcome.answered);
        EXPECT_EQ(outcome.answer, c.answer);
    }
    // The wheel and the other buttons do nothing.
    Begin(Generation::Menu_Program);
    // Aimed at the second choice, so a wheel step or press taken for a click would make Enter
    // answer End_Program instead.
    push_mouse(MouseAction::WheelDown, cells[1].Column, 25);
    push_mouse(MouseAction::Press, cells[1].Column, 25, 2);
    push_mouse(MouseAction::Press, cells[1].Column, 25, 2);
    push_key(Key_Enter);
    EXPECT_EQ(Pop_Up().answer, Critical_Answer::Retry);
}

}  // namespace
