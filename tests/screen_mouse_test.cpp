// The mouse driver beside the keyboard: events reach only routines that want
// them, and presses close together are double presses.
#include <vector>

#include "screen_fixture.h"
#include "mouse_fixture.h"

namespace {

using pc::scripted::push_idle;
using pc::scripted::run;

// Puts mouse events and keys in one queue and takes both out through the key reader. While a
// Mouse_Wanted object is in scope, events arrive as Key_Mouse with their details in Last_Mouse;
// without one they are discarded on the way to the next key. Last_Mouse describes the latest event
// taken, so its fields are checked before the next read.
class MouseTest : public ScreenTest {};

TEST_F(MouseTest, EventsPassUnseenWhereNobodyWantsThem) {
    push_click(10, 5);
    push_mouse(MouseAction::WheelDown, 3, 3);
    push_key('a');
    run([] {
        EXPECT_EQ(Key_Ready(), 'a');   // the events went without a trace
        EXPECT_EQ(Get_Key(), 'a');
        return 0;
    });
    push_click(10, 5);
    push_key(Key_Esc);
    EXPECT_EQ(run([] { return static_cast<int>(Read_Key()); }), Key_Esc);
}

TEST_F(MouseTest, WantedEventsComeAsKeyMouseWithTheirCell) {
    push_mouse(MouseAction::Press, 80, 25, 2);
    push_mouse(MouseAction::WheelUp, 1, 1);
    push_key('z');
    run([] {
        Mouse_Wanted wanted;
        EXPECT_EQ(Key_Ready(), Key_Mouse);
        EXPECT_EQ(Get_Key(), Key_Mouse);
        EXPECT_EQ(Last_Mouse.Column, 80);
        EXPECT_EQ(Last_Mouse.Row, 25);
        EXPECT_EQ(Last_Mouse.Button, 2);
        EXPECT_EQ(Last_Mouse.Action, Mouse_Action::Press);
        {
            // The wheel event is still queued here. The inner object turns events off for its
            // scope, so Read_Key discards that event and returns 'z'.
            Mouse_Wanted inner(false);   // a field inside a routine that wants them
            EXPECT_EQ(Read_Key(), 'z');
        }
        return 0;
    });
}

TEST_F(MouseTest, DoublePressesAreTwoPressesOfOneButtonOnOneRowWithin400Ms) {
    struct Case {
        const char* what;
        int gap_ms;
        int second_column, second_row, second_button;
        bool double_press;
    };
    // The limit is inclusive: 400 ms still pairs, 401 does not. The column is not compared, but
    // row and button must match.
    const Case cases[] = {
        {"quick, same cell", 100, 10, 5, 0, true},
        {"quick, same row, other column", 100, 30, 5, 0, true},
        {"at 400 ms", 400, 10, 5, 0, true},
        {"too slow", 401, 10, 5, 0, false},
        {"other row", 100, 10, 6, 0, false},
        {"other button", 100, 10, 5, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts afresh so that a press left from the previous case cannot pair with this one's
        // first press.
        Start(pc::scripted::Options{});
        push_click(10, 5);
        push_idle(c.gap_ms);
        push_mouse(MouseAction::Press, c.second_column, c.second_row, c.second_button);
        std::vector<bool> doubles;
        run([&] {
            Mouse_Wanted wanted;
            // A click delivers two events, one of them a press, so three reads reach the second
            // press.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(Read_Key(), Key_Mouse);
                if (Last_Mouse.Action == Mouse_Action::Press) doubles.push_back(Last_Mouse.Double);
            }
            return 0;
        });
        EXPECT_EQ(doubles, (std::vector<bool>{false, c.double_press}));
    }
}

TEST_F(MouseTest, AThirdQuickPressStartsOver) {
    for (int i = 0; i < 3; ++i) push_mouse(MouseAction::Press, 4, 4);
    std::vector<bool> doubles;
    run([&] {
        Mouse_Wanted wanted;
        for (int i = 0; i < 3; ++i) {
            Read_Key();
            doubles.push_back(Last_Mouse.Double);
        }
        return 0;
    });
    // The second press completes a pair and is used up by it, so the third counts as a first press
    // again.
    EXPECT_EQ(doubles, (std::vector<bool>{false, true, false}));
}

}  // namespace
