// The screen blanker: bouncing lines that eat each other and a wandering
// "Press Any Key" box with the time, until a key wakes the screen.
#include "menu/blanker.h"

#include <cstdint>
#include <new>

#include "menu/blanker_random.h"
#include "menu/time_text.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/system.h"
#include "screen/timing.h"
#include "screen/window.h"

namespace {

constexpr int Box_Width = 15, Box_Height = 3;

void blanker_move_streaks(Blanker_State& state) {
    std::unique_ptr<Streak>* link = &state.Streaks;
    while (*link) {
        Streak& streak = **link;
        Draw_Streak(streak, ' ');
        Move_Streak(streak);
        if (Draw_Streak(streak, streak.Glyph)) {
            std::unique_ptr<Streak> dead = std::move(*link);
            *link = std::move(dead->Next);
            Draw_Streak(*dead, ' ');
            continue;
        }
        Age_Streak(streak);
        link = &streak.Next;
    }
}

// A step that would carry the box off its bounds turns round; otherwise it
// now and then changes at random.
void blanker_box_step(int position, int& step, int low, int high) {
    if (position < low || position > high)
        step = -step;
    else if (Blanker_Random(50) > 45)
        step = Blanker_Random(3) - 1;
}

void blanker_move_box(Blanker_State& state) {
    const std::string now = Time_Text(1).substr(0, 6);
    if (now == state.Last_Time) return;
    state.Last_Time = now;
    Clear_Area(0x07, state.Box_Column, state.Box_Row, Box_Width, Box_Height);
    state.Box_Column += state.Box_DL;
    state.Box_Row += state.Box_DT;
    blanker_box_step(state.Box_Column, state.Box_DL, 2, 77 - Box_Width);
    blanker_box_step(state.Box_Row, state.Box_DT, 2, 22 - Box_Height);
    Draw_Window(state.Box_Column, state.Box_Row, Box_Width, Box_Height, 1, "NR", "Press Any Key",
                Colour_Set.Black);
    Print_At(state.Box_Column + 5, state.Box_Row + 1, Colour_Set.Normal, "%s", Time_Text(3).c_str());
    Set_Focus(state.Box_Column + 5, state.Box_Row + 1);
}

}  // namespace

void Blanker_Begin(Blanker_State& state) {
    Seed_Blanker_Random(static_cast<std::uint32_t>(Calendar_Time() & 0xFFFF));
    state.Box_Column = Blanker_Random(60) + 2;
    state.Box_Row = Blanker_Random(18) + 2;
    state.Box_DL = Blanker_Random(3) - 1;
    state.Box_DT = Blanker_Random(3) - 1;
    state.Streaks = nullptr;
    state.Last_Time.clear();
    state.First_Turn = true;
}

void Blanker_Turn(Blanker_State& state) {
    if (state.First_Turn || Blanker_Random(150) > 140) {
        state.First_Turn = false;
        if (std::unique_ptr<Streak> streak = New_Streak()) {
            streak->Next = std::move(state.Streaks);
            state.Streaks = std::move(streak);
        }
    }
    blanker_move_streaks(state);
    blanker_move_box(state);
}

// One at a time, so a long list is not freed by deep recursion.
void Free_Streaks(Blanker_State& state) {
    while (state.Streaks) state.Streaks = std::move(state.Streaks->Next);
}

void Screen_Blanker() {
    std::unique_ptr<Screen_Copy> copy(new (std::nothrow) Screen_Copy);
    if (!copy) return;
    Save_Screen(*copy);
    // Kept before the clearing, which puts the cursor (and so the focus) at the top.
    const Focus_Kept focus;
    // The cursor's place and the last cleared background are put back too:
    // the blanker's own clearing must not leak into the screen it wakes.
    const int cursor_column = Cursor_Column();
    const int cursor_row = Cursor_Row();
    const std::uint8_t background = Colour_Set.Current_Background;
    Clear_Screen();
    const std::uint16_t shape = Hide_Cursor();
    const std::int16_t kept_key = Last_Key;

    Blanker_State state;
    Blanker_Begin(state);
    {
        // Any mouse event wakes the screen, and goes nowhere like a key.
        Mouse_Wanted waking;
        while (Key_Ready() == 0) {
            Delay_Ms(200);
            Blanker_Turn(state);
        }
        Free_Streaks(state);
        Get_Key();   // the waking key goes nowhere
        // Nor does the rest of a waking click: the second click of a
        // double click must not choose what a click highlighted before.
        if (Last_Key == Key_Mouse) Drop_Rest_Of_Click();
    }
    Set_Cursor_Shape(shape);
    Restore_Screen(*copy);
    Set_Cursor(cursor_column, cursor_row);
    Colour_Set.Current_Background = background;
    Last_Key = kept_key;
}
