// The menu program under the mouse: the key hint row, clicks on replayed
// lines, waits that keys end, and the mouse as activity for the idle clock
// and the blanker.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "menu/blanker.h"
#include "menu/idle.h"
#include "menu_fixture.h"
#include "mouse_fixture.h"
#include "screen_fixture.h"

namespace {

using pc::scripted::exhausted;
using pc::scripted::keys_left;
using pc::scripted::push_idle;
using pc::scripted::push_keys;

constexpr std::string_view Hint_Labels[] = {"<UP>", "<DOWN>", "<Enter> Select", "<Esc> Exit", "<F2> Calc"};

class MenuMouseTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Write_File("menu.mnu", Example_Menu);
    }
    // A new start in the same directory, on what was pushed after it.
    static void Restart() { pc::scripted::start({.own_directory = false}); }
    static int Again() { return Run({"menu.mnu"}); }

    // Where the screen showed a text when the program first waited.
    static Screen_Cell Shown_At_Start(std::string_view text) {
        Restart();
        Again();
        const Screen_Cell cell = Find_On_Screen(text);
        Restart();
        return cell;
    }
};

TEST_F(MenuMouseTest, EveryCellOfAHintLabelActsAsItsKey) {
    struct Case {
        std::string_view label;
        std::vector<int> keys_before, keys_after;
        int status;   // -1: still waiting
    };
    const Case cases[] = {
        {"<Enter> Select", {}, {}, 1},
        {"<Esc> Exit", {}, {}, 0},
        {"<DOWN>", {}, {Key_Enter}, 2},
        {"<UP>", {Key_Down, Key_Down}, {Key_Enter}, 2},
        {"<F2> Calc", {}, {}, -1},
    };
    for (const Case& c : cases) {
        const Screen_Cell first = Shown_At_Start(c.label);
        ASSERT_EQ(first.Row, 24);
        for (int column = first.Column; column < first.Column + static_cast<int>(c.label.size()); ++column) {
            SCOPED_TRACE(std::string(c.label) + " at column " + std::to_string(column));
            Restart();
            std::remove("ZORBEL.HST");   // a job chosen before would be replayed
            for (int key : c.keys_before) push_key(key);
            push_click(column, 24);
            for (int key : c.keys_after) push_key(key);
            const int status = Again();
            EXPECT_EQ(exhausted(), c.status < 0);
            if (c.status >= 0) EXPECT_EQ(status, c.status) << render();
            else EXPECT_EQ(Find_On_Screen("Esc - Exit").Row, 22) << "the calculator is open";
        }
    }
}

TEST_F(MenuMouseTest, TheHintRowBetweenItsLabelsAndUnderTheCalculatorDoesNothing) {
    std::vector<bool> label_cell(81, false);
    for (std::string_view label : Hint_Labels) {
        const Screen_Cell at = Shown_At_Start(label);
        for (int i = 0; i < static_cast<int>(label.size()); ++i) label_cell[at.Column + i] = true;
    }
    for (int column = 1; column <= 80; ++column)
        if (!label_cell[column]) push_click(column, 24);
    push_keys({Key_Down, Key_Enter});
    EXPECT_EQ(Again(), 2) << "only the keys acted";

    // While the calculator is open the row is not the menu's.
    const Screen_Cell esc = Shown_At_Start("<Esc> Exit");
    const Screen_Cell enter = Shown_At_Start("<Enter> Select");
    push_key(Key_F2);
    push_click(esc.Column, 24);
    push_click(enter.Column, 24);
    push_click(enter.Column, 24);
    Again();
    EXPECT_TRUE(exhausted());
    EXPECT_EQ(Find_On_Screen("Esc - Exit").Row, 22) << "the calculator is still open";
}

TEST_F(MenuMouseTest, TheLineTheReplayHighlightedTakesTwoClicks) {
    // The history of Printer Utilites, then Select Network Printer.
    std::string path(80, '\0');
    path[0] = 2;
    path[2] = 3;
    Write_File("ZORBEL.HST", path);
    const Screen_Cell line = Shown_At_Start("Select Network Printer");
    Write_File("ZORBEL.HST", path);
    push_click(line.Column, line.Row);
    Again();
    EXPECT_TRUE(exhausted()) << "one click only highlights";

    Write_File("ZORBEL.HST", path);
    Restart();
    push_click(line.Column, line.Row);
    push_click(line.Column, line.Row);
    EXPECT_EQ(Again(), 4);
}

TEST_F(MenuMouseTest, AClickNeverEndsAWaitForAKey) {
    Write_File("menu.mnu", "@$MAIN:Blue\r\nNowhere:Broken\r\n");
    const Screen_Cell line = Shown_At_Start("Broken");
    // The message waits for a key only where it reached the screen.
    pc::scripted::start({.stdout_is_screen = true, .own_directory = false});
    push_click(line.Column, line.Row);
    push_click(line.Column, line.Row);
    for (int i = 0; i < 3; ++i) push_click(line.Column, line.Row);
    push_mouse(MouseAction::WheelDown, 1, 1);
    push_key('x');
    EXPECT_EQ(Again(), 0);
    EXPECT_NE(render().find("unable to find submenu Nowhere"), std::string::npos) << render();
    EXPECT_FALSE(exhausted());
    EXPECT_EQ(keys_left(), 0u) << "the key, not a click, ended the wait";
}

// Whether "Press Any Key" was seen at any wait point.
bool g_blanked = false;
void Watch_For_The_Blanker() {
    g_blanked = false;
    pc::scripted::on_present([] {
        if (pc::scripted::render().find("Press Any Key") != std::string::npos) g_blanked = true;
    });
}

TEST_F(MenuMouseTest, AClickInTheMenuRestartsTheIdleTimeAndTheBlankerEatsTheWakingOne) {
    const Screen_Cell line = Shown_At_Start("Printer Utilites");
    Watch_For_The_Blanker();
    push_idle(120000);
    push_mouse(MouseAction::WheelUp, 1, 1);
    push_idle(120000);
    push_key(Key_Esc);
    EXPECT_EQ(Again(), 0);
    EXPECT_FALSE(g_blanked);

    // The click that wakes the screen goes nowhere: no line is highlighted.
    Restart();
    Watch_For_The_Blanker();
    push_idle(181000);
    push_click(line.Column, line.Row);
    push_key(Key_Enter);
    EXPECT_EQ(Again(), 1);
    EXPECT_TRUE(g_blanked);
    pc::scripted::on_present(nullptr);
}

// A line highlighted by a click, then the blanker, then a wake. The wake
// and every event of its double click go nowhere, and the click before the
// blanker is forgotten: a click on that line after it only highlights.
TEST_F(MenuMouseTest, WakingTheBlankerForgetsTheClickedLineAndItsDoubleClickGoesNowhere) {
    const Screen_Cell lotus = Shown_At_Start("Lotus 1-2-3");
    const Screen_Cell word = Shown_At_Start("WordPerfect");
    const auto double_click = [](Screen_Cell at) {
        push_click(at.Column, at.Row);
        push_click(at.Column, at.Row);
    };
    // A click on Lotus after idle_ms, well past any double click, then Esc.
    const auto click_lotus_then_esc = [&](int idle_ms) {
        if (idle_ms > 0) push_idle(idle_ms);
        push_click(lotus.Column, lotus.Row);
        push_key(Key_Esc);
    };
    struct Case {
        const char* name;
        std::function<void()> wake, then;
        int status;
    };
    const Case cases[] = {
        // As it was met: the second click chose the highlighted line.
        {"a double click on the line, then Esc", [&] { double_click(lotus); }, [] { push_key(Key_Esc); }, 0},
        // Its second click does not even highlight: Enter takes Lotus still.
        {"a double click on another line, then Enter", [&] { double_click(word); }, [] { push_key(Key_Enter); }, 2},
        {"a double click, then a click on the line and Esc", [&] { double_click(lotus); },
         [&] { click_lotus_then_esc(1000); }, 0},
        {"a click, then a click on the line and Esc", [&] { push_click(lotus.Column, lotus.Row); },
         [&] { click_lotus_then_esc(1000); }, 0},
        {"a key, then a click on the line and Esc", [] { push_key(Key_Down); }, [&] { click_lotus_then_esc(0); },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Watch_For_The_Blanker();
        push_click(lotus.Column, lotus.Row);
        push_idle(181000);
        c.wake();
        c.then();
        EXPECT_EQ(Again(), c.status) << render();
        EXPECT_TRUE(g_blanked);
        EXPECT_FALSE(exhausted()) << render();
        EXPECT_EQ(keys_left(), 0u);
    }
    pc::scripted::on_present(nullptr);
}

class IdleMouseTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Clear_Screen();
        Idle_Hook = Idle_Clock;
        Watch_For_The_Blanker();
    }
    void TearDown() override { pc::scripted::on_present(nullptr); }
    static int Get() {
        return pc::scripted::run([] { return static_cast<int>(Get_Key()); });
    }
};

TEST_F(IdleMouseTest, AMouseEventNobodyActsOnStillCountsAsActivity) {
    push_idle(120000);
    push_click(10, 10);
    push_idle(120000);
    push_key('a');
    EXPECT_EQ(Get(), 'a');
    EXPECT_FALSE(g_blanked) << "the click restarted the three minutes";

    push_idle(181000);
    push_mouse(MouseAction::WheelDown, 10, 10);
    push_key('b');
    EXPECT_EQ(Get(), 'b');
    EXPECT_TRUE(g_blanked);
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_FALSE(exhausted()) << "the wheel woke the screen, the key was read";
}

}  // namespace
