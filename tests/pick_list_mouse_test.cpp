// The pick list under the mouse: a click highlights a line, a second click
// on the line a click highlighted chooses it, the wheel walks the list, and
// the frame and the screen around do nothing unless the program says so.
#include <string>
#include <vector>

#include "fields/field_globals.h"
#include "fields/pick_list.h"
#include "mouse_fixture.h"
#include "screen_fixture.h"

namespace {

using pc::scripted::char_at;
using pc::scripted::push_idle;
using pc::scripted::run;

// Feeds scripted mouse events and keys to the pick list and checks which line it ends on and which
// key it reports. A test first calls Drawn_Line, which draws the list once to find the cells to
// click, so the tests need no fixed coordinates for its lines. It then pushes its events and calls
// Pick, which runs the list over them and returns an Outcome. Events are queued before the list
// starts, and those still queued when it ends show that it ended too early or too late only
// through the key and line reported.
constexpr std::string_view Main_Choices = "WordPerfect~Lotus 1-2-3~Printer Utilites~Disk Utilities";
constexpr std::uint8_t Vertical_Frame = 0xB3;

// The defaults stand when the list never returns: run then gives up its function, so ended stays
// false and key stays 0.
struct Outcome {
    bool ended = false;   // false: it still waited when the script ran out
    bool result = false;
    std::int16_t key = 0, line = 0;
};

class PickListMouseTest : public ScreenTest {
protected:
    void SetUp() override { Start_Scripted_Fields(); }

    // The list on what was pushed; a scripted Esc at the end tells a list
    // that went on from one that ended.
    static Outcome Pick(std::int16_t line, std::string_view choices = Main_Choices) {
        Outcome outcome;
        run([&] {
            outcome.result = Pick_List(line, -1, "MAIN", choices, Colour_Set.Blue);
            outcome.ended = true;
            outcome.key = Last_Key;
            return 0;
        });
        // Pick_List moves this function's own copy of line as the highlight moves, so the value is
        // good even when the list was still waiting.
        outcome.line = line;
        return outcome;
    }

    // The row of a choice and the columns of the list's side frames, as drawn.
    struct Line_Cells {
        int row = 0, left_frame = 0, right_frame = 0;
    };
    Line_Cells Drawn_Line(std::string_view choice) {
        Start(pc::scripted::Options{});
        // With no event queued the script runs out while the list waits, which leaves it drawn for
        // the search below.
        Pick(1);
        Line_Cells cells{Find_On_Screen(choice).Row};
        for (int column = 1; column <= 80; ++column)
            if (char_at(column, cells.row) == Vertical_Frame) {
                // The first frame character in the row is the left side; the last one found
                // overwrites right_frame and so is the right side.
                if (cells.left_frame == 0) cells.left_frame = column;
                cells.right_frame = column;
            }
        Start(pc::scripted::Options{});
        return cells;
    }
};

TEST_F(PickListMouseTest, TwoClicksOnEveryCellOfALineChooseIt) {
    const Line_Cells at = Drawn_Line("Printer Utilites");
    ASSERT_LT(at.left_frame, at.right_frame);
    // The frame cells are left out at both ends, as clicks there choose nothing. Without a
    // scripted Esc, only the two clicks can end the list.
    for (int column = at.left_frame + 1; column < at.right_frame; ++column) {
        SCOPED_TRACE(column);
        Start(pc::scripted::Options{});
        push_click(column, at.row);
        push_click(column, at.row);
        const Outcome outcome = Pick(1);
        ASSERT_TRUE(outcome.ended);
        EXPECT_TRUE(outcome.result);
        EXPECT_EQ(outcome.key, Key_Enter);
        EXPECT_EQ(outcome.line, 3);
    }
}

TEST_F(PickListMouseTest, WhatOneClickOrAClickElsewhereDoes) {
    const Line_Cells at = Drawn_Line("Printer Utilites");
    const int inside = at.left_frame + 3;
    const int title_row = Drawn_Line("MAIN").row;
    struct Case {
        const char* what;
        std::int16_t start_line;
        std::vector<std::vector<int>> events;   // {column, row} clicks, or {key}
        bool ended;                             // ended before the final Esc
        std::int16_t line;
    };
    const int down = Key_Down;
    const Case cases[] = {
        {"one click highlights only", 1, {{inside, at.row}}, false, 3},
        {"a click on a line the keys highlighted only highlights", 3, {{inside, at.row}}, false, 3},
        {"a click on another line moves the highlight, no choice",
         1, {{inside, at.row - 1}, {inside, at.row}}, false, 3},
        {"a key between the clicks: the second only highlights",
         1, {{inside, at.row}, {down}, {inside, at.row}}, false, 3},
        {"the left frame", 1, {{at.left_frame, at.row}, {at.left_frame, at.row}}, false, 1},
        {"the right frame", 1, {{at.right_frame, at.row}, {at.right_frame, at.row}}, false, 1},
        {"the title", 1, {{inside, title_row}, {inside, title_row}}, false, 1},
        {"outside the window", 1, {{5, at.row}, {5, at.row}}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(pc::scripted::Options{});
        Push_Clicks_And_Keys(c.events);
        push_key(Key_Esc);
        const Outcome outcome = Pick(c.start_line);
        ASSERT_TRUE(outcome.ended);
        EXPECT_EQ(outcome.key, c.ended ? Key_Enter : Key_Esc) << render();
        EXPECT_EQ(outcome.line, c.line);
    }
}

TEST_F(PickListMouseTest, OnlyTheLeftButtonsPressCounts) {
    const Line_Cells at = Drawn_Line("Printer Utilites");
    for (int button : {1, 2}) {
        Start(pc::scripted::Options{});
        push_mouse(MouseAction::Press, at.left_frame + 2, at.row, button);
        push_mouse(MouseAction::Press, at.left_frame + 2, at.row, button);
        push_key(Key_Esc);
        EXPECT_EQ(Pick(1).line, 1) << button;
    }
    push_mouse(MouseAction::Release, at.left_frame + 2, at.row);
    push_mouse(MouseAction::Release, at.left_frame + 2, at.row);
    push_key(Key_Esc);
    EXPECT_EQ(Pick(1).line, 1) << "releases";
}

TEST_F(PickListMouseTest, TheWheelWalksAndScrollsALongList) {
    std::string choices = "Line 1";
    for (int i = 2; i <= 40; ++i) choices += "~Line " + std::to_string(i);
    const auto wheel = [](MouseAction action, int times) {
        for (int i = 0; i < times; ++i) push_mouse(action, 40, 12);
    };
    wheel(MouseAction::WheelUp, 2);
    wheel(MouseAction::WheelDown, 25);
    push_key(Key_Esc);
    Outcome outcome = Pick(1, choices);
    EXPECT_EQ(outcome.line, 26);
    // Scrolled: the highlight is on the bottom row of the box.
    const Screen_Cell shown = Find_On_Screen("Line 26");
    EXPECT_EQ(pc::scripted::attr_at(shown.Column, shown.Row), Colour_Set.Reverse);
    EXPECT_EQ(Find_On_Screen("Line 9").Row, shown.Row - Pick_List_Rows + 1) << render();

    wheel(MouseAction::WheelDown, 20);
    push_key(Key_Esc);
    // 30 + 20 would be 50, so the list stops at its last line, 40.
    EXPECT_EQ(Pick(30, choices).line, 40) << "no wrap at the end";
}

TEST_F(PickListMouseTest, AClickOutsideActsAsTheKeyTheProgramGives) {
    Pick_Click_Hook = [](int column, int row) -> std::int16_t {
        return column == 7 && row == 24 ? Key_F2 : 0;
    };
    push_click(6, 24);
    push_click(7, 24);
    const Outcome outcome = Pick(2);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(outcome.key, Key_F2);
    EXPECT_EQ(outcome.line, 2);
}

TEST_F(PickListMouseTest, ADoublePressOnALineChoosesIt) {
    const Line_Cells at = Drawn_Line("Lotus 1-2-3");
    push_mouse(MouseAction::Press, at.left_frame + 4, at.row);
    // No release comes between the presses, so the choice depends on the second press alone.
    push_idle(100);
    push_mouse(MouseAction::Press, at.left_frame + 4, at.row);
    const Outcome outcome = Pick(4);
    EXPECT_EQ(outcome.key, Key_Enter);
    EXPECT_EQ(outcome.line, 2);
}

}  // namespace
