// The screen blanker: when it starts, what it leaves behind, its streaks
// and its box, on the scripted PC with its virtual clock.
#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "menu/blanker.h"
#include "menu/blanker_random.h"
#include "menu/idle.h"
#include "menu/streak.h"
#include "menu/time_text.h"
#include "screen/system.h"
#include "screen/window.h"
#include "screen_fixture.h"

namespace {

using pc::scripted::push_idle;
using pc::scripted::push_key;
using pc::scripted::run;
using pc::scripted::set_local_time;

// Whether the blanker's hidden cursor was seen at any wait point.
bool g_blanked = false;

// Connects Get_Key to the blanker through the idle hook, so a test only scripts idle time and keys
// and then asks for a key. The flag is latched at the wait points because the cursor has its old
// shape again by the time Get_Key returns.
class BlankerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Clear_Screen();
        // Without this hook the wait in Get_Key would not count idle time, and the blanker would
        // not start.
        Idle_Hook = Idle_Clock;
        g_blanked = false;
        pc::scripted::on_present([] {
            if (pc::cursor_shape() == 0x2000) g_blanked = true;
        });
    }

    static int get_key() {
        return run([] { return static_cast<int>(Get_Key()); });
    }
};

// The PC clock ticks about 18.2 times a second, so 3276 ticks take about 179.94 seconds. The
// shorter wait ends before that; the longer one leaves more than the quarter second that can pass
// until the idle loop looks again.
TEST_F(BlankerTest, StartsAfter3276TicksAndNotBefore) {
    // From several points inside a tick, so the tick edges fall differently.
    for (int hundredths : {0, 2, 4}) {
        struct Case { int idle_ms; bool blanks; };
        // The idle loop looks at the clock four times a second.
        for (const Case c : {Case{179900, false}, Case{180300, true}}) {
            SetUp();
            set_local_time(2026, 12, 16, 9, 30, 0, hundredths);
            push_idle(c.idle_ms);
            push_key('a');
            push_key('b');
            // The key that wakes the screen is swallowed, so getting 'b' means that 'a' ended the
            // blanking, and getting 'a' means that it never began.
            EXPECT_EQ(get_key(), c.blanks ? 'b' : 'a') << c.idle_ms << " ms, ." << hundredths;
            EXPECT_EQ(g_blanked, c.blanks) << c.idle_ms << " ms, ." << hundredths;
        }
    }
}

TEST_F(BlankerTest, AnyKeyRestartsTheCount) {
    // The three waits add up to six minutes, well past the limit, but no single one reaches it. A
    // count that was not restarted by each key would blank during the second wait.
    for (int key : {'a', 'b', 'c'}) {
        push_idle(120000);
        push_key(key);
    }
    EXPECT_EQ(get_key(), 'a');
    EXPECT_EQ(get_key(), 'b');
    EXPECT_EQ(get_key(), 'c');
    EXPECT_FALSE(g_blanked);
    push_idle(181000);
    push_key('d');
    push_key('e');
    EXPECT_EQ(get_key(), 'e');
    EXPECT_TRUE(g_blanked);
}

// Midnight comes 90 seconds into the wait and 91 seconds remain after it. Neither part is enough
// alone, so the blanker starts only if the two are added across the fall to 0.
TEST_F(BlankerTest, StartsAcrossMidnight) {
    // The tick count falls back to 0 at midnight; the three minutes still count.
    set_local_time(2026, 12, 31, 23, 58, 30);
    push_idle(181000);
    push_key('a');
    push_key('b');
    EXPECT_EQ(get_key(), 'b');
    EXPECT_TRUE(g_blanked);
}

// Each piece of state gets an unusual value before the blanker runs: screen contents, cursor place
// and shape, last key and background colour. A part that is not restored then shows up as a
// difference.
TEST_F(BlankerTest, WakingKeyIsConsumedAndEverythingComesBack) {
    Fill_Pattern(1, 1, 80, 24, 0x1B, "\xB0\xB1 menu ");
    Draw_Window(20, 5, 30, 8, -2, "HR", "Main", Colour_Set.Cyan);
    Show_Message("A message");
    Clear_Area(0x30, 22, 7, 5, 2);
    Set_Cursor(12, 7);
    Set_Cursor_Shape(0x0B0C);
    Last_Key = Key_Up;
    // The copy is taken after all the drawing and just before the run. It holds characters and
    // attributes, so the comparison also finds a wrong colour.
    Screen_Copy before{};
    std::memcpy(before.data(), Video_Memory(), before.size());

    // Shows that the blanker really drew over the screen; otherwise an unchanged screen at the end
    // would prove nothing.
    bool saw_box = false;
    pc::scripted::on_present([&saw_box] {
        for (int row = 1; row <= 25; ++row)
            if (pc::scripted::row_bytes(row).find("Press Any Key") != std::string::npos) saw_box = true;
    });
    push_idle(30000);
    push_key(Key_Esc);
    push_key('z');
    run([] {
        Screen_Blanker();
        return 0;
    });
    EXPECT_TRUE(saw_box);
    EXPECT_EQ(pc::scripted::keys_left(), 1u) << "only the waking key is taken";
    EXPECT_EQ(std::memcmp(before.data(), Video_Memory(), before.size()), 0) << pc::scripted::render();
    EXPECT_EQ(pc::cursor_shape(), 0x0B0C);
    EXPECT_EQ(Cursor_Column(), 12);
    EXPECT_EQ(Cursor_Row(), 7);
    // The waking Esc must not be left behind as the last key, or the caller would act on a key the
    // user pressed only to get the screen back.
    EXPECT_EQ(Last_Key, Key_Up);
    EXPECT_EQ(Colour_Set.Current_Background, 0x30);
}

// The waking key arrives only when the virtual clock has moved ten seconds, so the pace can be
// read from the number of presents.
TEST_F(BlankerTest, PacesItselfOnTheClock) {
    // Five turns a second: the virtual clock must move on every turn.
    int turns = 0;
    pc::scripted::on_present([&turns] { ++turns; });
    push_idle(10000);
    push_key('x');
    const std::int64_t start = pc::scripted::now_us();
    run([] {
        Screen_Blanker();
        return 0;
    });
    EXPECT_GE(pc::scripted::now_us() - start, 10000000);
    // Ten seconds at five turns a second make about 50 turns. The bounds allow a few turns less
    // and up to about two presents for each turn.
    EXPECT_GE(turns, 45);
    EXPECT_LE(turns, 110);
}

// ---- Draw_Streak -----------------------------------------------------------------

using Cells = std::set<std::pair<int, int>>;

// Gathers the places as a set, so the comparison does not depend on the order in which a streak is
// plotted. The character must not be on the screen already.
Cells cells_holding(std::uint8_t character) {
    Cells found;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            if (pc::scripted::char_at(column, row) == character) found.insert({column, row});
    return found;
}

// Sets just the two ends. The steps and the glyph keep their defaults, as Draw_Streak gets its
// character as an argument.
Streak streak_between(int x1, int y1, int x2, int y2) {
    Streak s;
    s.X1 = static_cast<std::int16_t>(x1);
    s.Y1 = static_cast<std::int16_t>(y1);
    s.X2 = static_cast<std::int16_t>(x2);
    s.Y2 = static_cast<std::int16_t>(y2);
    return s;
}

// The longer distance is divided by the shorter in whole numbers, and that many cells are plotted
// for each step of the shorter. From (1,1) to (9,3) this is 8 / 2 = 4 cells on each of two rows.
// From (1,1) to (8,4) it is 7 / 3 = 2 cells on each of three rows, ending at (6,3). With a
// distance of 0 in either direction nothing is drawn.
TEST_F(BlankerTest, DrawStreakPlotsRunsAndNeverTheSecondEnd) {
    struct Case { int x1, y1, x2, y2; Cells cells; };
    const Case cases[] = {
        {5, 3, 40, 3, {}},                                    // one row: nothing
        {7, 2, 7, 20, {}},                                    // one column: nothing
        {1, 1, 5, 5, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {1, 1, 9, 3, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}},
        {10, 1, 1, 4, {{10, 1}, {9, 1}, {8, 1}, {7, 2}, {6, 2}, {5, 2}, {4, 3}, {3, 3}, {2, 3}}},
        {1, 1, 3, 7, {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {2, 6}}},
        // Whole-number runs stop short of the second end point.
        {1, 1, 8, 4, {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}}},
        {3, 25, 1, 23, {{3, 25}, {2, 24}}},
    };
    for (const Case& c : cases) {
        Clear_Screen();
        EXPECT_FALSE(Draw_Streak(streak_between(c.x1, c.y1, c.x2, c.y2), 0xFE));
        EXPECT_EQ(cells_holding(0xFE), c.cells) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

// A hit needs a visible character with a code above the drawn one: 'A' is 65, so it is reported
// under 10 but not under 65 or 200. A blank is 32 and is not reported even under 5.
TEST_F(BlankerTest, DrawStreakReportsHigherCharactersOnly) {
    struct Case { std::uint8_t there; std::uint8_t drawn; bool hit; };
    const Case cases[] = {
        {'A', 10, true},   {'A', 'A', false}, {'A', 200, false}, {' ', 5, false},
        // Control glyphs are blanks, as everywhere in the library.
        {20, 5, false},    {33, 5, true},     {5, 20, false},    {0xDA, 0x7F, true}, {0, 1, false},
    };
    for (const Case& c : cases) {
        Clear_Screen();
        Put_Text(3, 3, 0x4E, std::string(1, static_cast<char>(c.there)));
        // The diagonal from (1,1) to (6,6) passes through (3,3), where the character was put. The
        // cell is overwritten whether or not a hit is reported.
        EXPECT_EQ(Draw_Streak(streak_between(1, 1, 6, 6), c.drawn), c.hit)
            << int(c.there) << " under " << int(c.drawn);
        EXPECT_EQ(pc::scripted::char_at(3, 3), c.drawn);
        EXPECT_EQ(pc::scripted::attr_at(3, 3), 0x4E) << "the attribute stays";
    }
}

TEST_F(BlankerTest, DrawStreakFromCornerToCornerStaysOnTheScreen) {
    // The visible page is 80 x 25 cells of 2 bytes, 4000 in all. The video memory behind it is
    // copied to show that no streak writes past the last cell.
    const std::vector<std::uint8_t> off_screen(Video_Memory() + 4000,
                                               Video_Memory() + Video_Memory_Bytes());
    for (auto [x1, y1, x2, y2] : {std::array{80, 25, 1, 1}, std::array{1, 25, 80, 1},
                                  std::array{1, 1, 80, 25}, std::array{80, 1, 1, 25}}) {
        Clear_Screen();
        Draw_Streak(streak_between(x1, y1, x2, y2), 0xFE);
        // The corners are 79 columns and 24 rows apart, so each of 24 rows gets 79 / 24 = 3 cells,
        // 72 together.
        EXPECT_EQ(cells_holding(0xFE).size(), 72u);
        EXPECT_TRUE(std::equal(off_screen.begin(), off_screen.end(), Video_Memory() + 4000));
    }
}

// ---- A long run --------------------------------------------------------------------

TEST_F(BlankerTest, LongRunKeepsStreaksAndBoxInBounds) {
    const std::vector<std::uint8_t> off_screen(Video_Memory() + 4000,
                                               Video_Memory() + Video_Memory_Bytes());
    // Drives the blanker turn by turn without its key loop, so its state can be checked after each
    // turn. Blanker_Begin must come first, and Free_Streaks releases the list at the end.
    Blanker_State state;
    Blanker_Begin(state);
    std::size_t most = 0, deaths = 0, boxes = 0;
    std::set<int> box_columns, box_rows;
    constexpr int turns = 3 * 18000;   // three hours at five turns a second
    for (int turn = 0; turn < turns; ++turn) {
        pc::scripted::advance_ms(200);
        // Streaks are told apart by address: one that was in the list before the turn and is
        // missing afterwards has died. A new streak given a freed address would hide a death, so
        // the count is a lower bound, which is enough here.
        std::set<const Streak*> before;
        for (const Streak* s = state.Streaks.get(); s; s = s->Next.get()) before.insert(s);
        const std::string shown = state.Last_Time;
        Blanker_Turn(state);
        std::set<const Streak*> after;
        for (const Streak* s = state.Streaks.get(); s; s = s->Next.get()) {
            after.insert(s);
            ASSERT_TRUE(s->X1 >= 1 && s->X1 <= 80 && s->X2 >= 1 && s->X2 <= 80) << turn;
            ASSERT_TRUE(s->Y1 >= 1 && s->Y1 <= 25 && s->Y2 >= 1 && s->Y2 <= 25) << turn;
            // These three codes look blank on the screen, so a streak drawn with one of them would
            // be invisible.
            ASSERT_TRUE(s->Glyph != 0 && s->Glyph != ' ' && s->Glyph != 255) << turn;
        }
        for (const Streak* s : before) deaths += after.count(s) == 0 ? 1 : 0;
        most = std::max(most, after.size());
        ASSERT_GE(state.Box_Column, 1);
        // The box is 15 columns wide and 3 rows high, so at column 63 and row 20 it ends at column
        // 77 and row 22. It turns round once it has stepped past its limits, which is why it can
        // stand one step outside them: 62 + 15 is still 77, but 63 + 15 is 78.
        ASSERT_LE(state.Box_Column, 63);
        ASSERT_GE(state.Box_Row, 1);
        ASSERT_LE(state.Box_Row, 20);
        box_columns.insert(state.Box_Column);
        box_rows.insert(state.Box_Row);
        // A changed time text means that the box was drawn in this turn, so its cells must match
        // the position now in the state. On other turns streaks may have crossed it.
        if (state.Last_Time != shown) {
            ++boxes;
            ASSERT_EQ(pc::scripted::text_at(state.Box_Column, state.Box_Row, 15), " Press Any Key ");
            ASSERT_EQ(pc::scripted::text_at(state.Box_Column + 5, state.Box_Row + 1, 5), Time_Text(3));
            ASSERT_EQ(pc::scripted::char_at(state.Box_Column, state.Box_Row + 2), 0xC0);
            ASSERT_EQ(pc::scripted::char_at(state.Box_Column + 14, state.Box_Row + 2), 0xD9);
        }
    }
    Free_Streaks(state);
    // 54000 turns are 10800 seconds, and the first box at the start makes 10801.
    EXPECT_EQ(boxes, turns / 5 + 1u) << "at once, then once a second";
    EXPECT_GT(deaths, 0u) << "streaks eat each other";
    EXPECT_LT(most, 200u);
    EXPECT_GT(box_columns.size(), 20u) << "the box wanders";
    EXPECT_GT(box_rows.size(), 5u);
    EXPECT_TRUE(std::equal(off_screen.begin(), off_screen.end(), Video_Memory() + 4000));
}

// The generator's numbers go out in a fixed order: the box, then the new
// streak's ends and steps, its moves, its glyph, and the box's own step.
TEST_F(BlankerTest, RandomNumbersAreDrawnInOrder) {
    for (int second : {0, 17, 41}) {
        SetUp();
        set_local_time(2026, 12, 16, 9, 30, second);
        // Seeds the generator from the low 16 bits of the set clock, as Blanker_Begin does, so
        // that the lines below can work out the first turn in advance. They must draw their
        // numbers in the blanker's own order.
        Seed_Blanker_Random(static_cast<std::uint32_t>(Calendar_Time() & 0xFFFF));
        auto r = [](int n) { return Blanker_Random(n); };
        // Declarators are evaluated from left to right, as are the values in the braced lists
        // below, so the order of the draws is fixed. As function arguments they could be drawn in
        // another order.
        int box_column = r(60) + 2, box_row = r(18) + 2;
        int box_dl = r(3) - 1, box_dt = r(3) - 1;
        std::array<int, 4> ends{r(76) + 2, r(22) + 2, r(76) + 2, r(22) + 2};
        std::array<int, 4> steps{r(3) - 1, r(3) - 1, r(3) - 1, r(3) - 1};
        for (std::size_t i = 0; i < 4; ++i) {
            const int next = ends[i] + steps[i];
            const int high = i % 2 == 0 ? 79 : 24;
            // An end that steps outside turns its step round but still moves there: 2 with step -1
            // goes to 1, and the step becomes 1. No number is drawn in that case. Otherwise one is
            // drawn, and 96 to 99 bring a second draw for a new step, so the count of numbers
            // depends on the path.
            if (next < 2 || next > high) steps[i] = -steps[i];
            else if (r(100) > 95) steps[i] = r(3) - 1;
            ends[i] = next;
        }
        int glyph = 1;
        // The second number is drawn only if the first is above 1. The glyph then lies between 1
        // and 5.
        if (r(258) > glyph) glyph += r(5);
        box_column += box_dl;
        box_row += box_dt;
        if (box_column < 2 || box_column + 15 > 77) box_dl = -box_dl;
        else if (r(50) > 45) box_dl = r(3) - 1;
        if (box_row < 2 || box_row + 3 > 22) box_dt = -box_dt;
        else if (r(50) > 45) box_dt = r(3) - 1;
        // Takes one number more as a marker. The blanker's sequence stands at the same place after
        // its turn only if it drew exactly as many.
        const int next_number = Blanker_Rand();

        Blanker_State state;
        // Has to seed the generator again by itself, since the calculation above has used up the
        // numbers. The clock has not been moved, so the seed is the same.
        Blanker_Begin(state);
        Blanker_Turn(state);
        ASSERT_TRUE(state.Streaks);
        const Streak& s = *state.Streaks;
        EXPECT_EQ((std::array<int, 4>{s.X1, s.Y1, s.X2, s.Y2}), ends) << second;
        EXPECT_EQ((std::array<int, 4>{s.DX1, s.DY1, s.DX2, s.DY2}), steps) << second;
        EXPECT_EQ(s.Glyph, glyph) << second;
        EXPECT_EQ(state.Box_Column, box_column) << second;
        EXPECT_EQ(state.Box_Row, box_row) << second;
        EXPECT_EQ(state.Box_DL, box_dl) << second;
        EXPECT_EQ(state.Box_DT, box_dt) << second;
        EXPECT_EQ(Blanker_Rand(), next_number) << second << ": no number drawn more or less";
        Free_Streaks(state);
    }
}

// Blanker_Rand gives 0 to 32767, and Blanker_Random(n) scales that down by multiplying before it
// divides. A raw 16838 with n = 100 gives 1683800 / 32768 = 51. The largest raw number with n =
// 258 gives 257, so the result stays below n.
TEST(BlankerRandom, ClassicSequenceAndScaling) {
    // The portable generator of the C standard's example, from seed 1.
    Seed_Blanker_Random(1);
    EXPECT_EQ(Blanker_Rand(), 16838);
    EXPECT_EQ(Blanker_Rand(), 5758);
    EXPECT_EQ(Blanker_Rand(), 10113);
    Seed_Blanker_Random(12345);
    for (int i = 0; i < 10000; ++i) {
        for (int n : {3, 5, 50, 60, 76, 100, 150, 258}) {
            Seed_Blanker_Random(static_cast<std::uint32_t>(i * 7919 + n));
            const int raw = Blanker_Rand();
            // The same seed again makes the scaled call use the very number that was just read
            // raw.
            Seed_Blanker_Random(static_cast<std::uint32_t>(i * 7919 + n));
            const int scaled = Blanker_Random(n);
            ASSERT_EQ(scaled, raw * n / 32768);
            ASSERT_TRUE(scaled >= 0 && scaled < n);
        }
    }
}

}  // namespace
