// The mouse in zorbel as a user meets it: SGR reports from the terminal,
// at cells found on the screen the terminal shows, at 80x25 and centred.
#include <signal.h>

#include <string>

#include "tests/terminal/zorbel_fixture.h"

namespace {

// A press and a release of the left button at a 0-based terminal cell.
std::string click_at(int column, int row) {
    const std::string at = std::to_string(column + 1) + ";" + std::to_string(row + 1);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

std::string wheel_down_at(int column, int row) {
    return "\x1b[<65;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + "M";
}

// Clicks the first cell of text where the terminal shows it.
bool click(ZorbelTerminal& t, std::u32string_view text) {
    int column = -1, row = -1;
    if (!t.vt.find(text, column, row)) return false;
    t.send(click_at(column, row));
    return true;
}

bool alive(const ZorbelTerminal& t) { return ::kill(t.process.pid, 0) == 0; }

struct Size {
    int columns, rows;
};

class ZorbelClick : public testing::TestWithParam<Size> {
protected:
    ZorbelOptions options(std::vector<std::string> arguments = {"example.mnu"}) const {
        return {.arguments = std::move(arguments), .columns = GetParam().columns, .rows = GetParam().rows};
    }
};

// A click highlights; a click on the line a click highlighted enters it,
// and a double click chooses a job.
TEST_P(ZorbelClick, AClickAndAClickAgainOpenASubmenuAndADoubleClickChoosesAJob) {
    WorkFolder folder;
    ZorbelTerminal t(folder, options());
    ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
    ASSERT_TRUE(click(t, U"Printer Utilites"));
    t.settle(600);   // well past a double click
    ASSERT_FALSE(t.screen().find("Select Network Printer") != std::string::npos) << "one click entered:\n"
                                                                                << t.screen();
    ASSERT_TRUE(click(t, U"Printer Utilites"));
    ASSERT_TRUE(t.wait_text("Select Network Printer")) << t.screen();
    int column = -1, row = -1;
    ASSERT_TRUE(t.vt.find(U"Select Network Printer", column, row));
    t.send(click_at(column, row) + click_at(column, row));
    ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
    EXPECT_EQ(t.status(), 4);
    expect_modes_restored(t.process);
}

// The history replay highlights the last job; a click there (the one that
// focuses the window, say) only highlights it.
TEST_P(ZorbelClick, OneClickOnTheLineTheReplayHighlightedDoesNotEndTheProgram) {
    WorkFolder folder;
    {
        ZorbelTerminal first(folder, options());
        ASSERT_TRUE(first.wait_text("Printer Utilites")) << first.screen();
        first.send("\x1b[B\x1b[B\r");
        ASSERT_TRUE(first.wait_text("Select Network Printer")) << first.screen();
        first.send("\x1b[B\r");
        ASSERT_TRUE(first.wait_exit(5000)) << first.screen();
        ASSERT_EQ(first.status(), 4);
        ASSERT_TRUE(folder.exists("ZORBEL.HST"));
    }
    ZorbelTerminal t(folder, options());
    ASSERT_TRUE(t.wait_text("Select Network Printer")) << t.screen();
    t.settle(300);
    ASSERT_TRUE(click(t, U"Select Network Printer"));
    t.settle(1000);
    EXPECT_TRUE(alive(t)) << "ended on one click:\n" << t.screen();
    ASSERT_TRUE(click(t, U"Select Network Printer"));   // on the line the click highlighted
    ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
    EXPECT_EQ(t.status(), 4);
}

// A double click typed ahead while a submenu opens, on the line of the new
// list where it lands, was made on the screen before it: it does nothing,
// and the Enter typed after it chooses the line the list opened on.
TEST_P(ZorbelClick, ADoubleClickTypedAheadOfASubmenuDoesNothingThere) {
    WorkFolder folder;
    ZorbelTerminal t(folder, options());
    ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
    t.send("\x1b[B\x1b[B\r");
    ASSERT_TRUE(t.wait_text("Select Network Printer")) << t.screen();
    int column = -1, row = -1;
    ASSERT_TRUE(t.vt.find(U"Select Network Printer", column, row));
    t.send("\x1b");   // back to the main menu, Printer Utilites still highlighted
    ASSERT_TRUE(t.wait_for([&] { return t.screen().find("Select Network Printer") == std::string::npos; }))
        << t.screen();
    t.send("\r" + click_at(column, row) + click_at(column, row) + "\r");
    ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
    EXPECT_EQ(t.status(), 3) << "Set Font, not the line clicked";
}

// The wheel moves the highlight as Down does, scrolling a long list.
TEST_P(ZorbelClick, TheWheelScrollsA40LineList) {
    WorkFolder folder;
    std::string menu = "@$MAIN:Blue\r\n";
    for (int n = 1; n <= 40; ++n) menu += std::to_string(n) + ":Job line " + std::to_string(n) + "\r\n";
    folder.write("long.mnu", menu);
    ZorbelTerminal t(folder, options({"long.mnu"}));
    ASSERT_TRUE(t.wait_text("Job line 1")) << t.screen();
    EXPECT_EQ(t.screen().find("Job line 30"), std::string::npos);
    int column = -1, row = -1;
    ASSERT_TRUE(t.vt.find(U"Job line 5", column, row));
    std::string wheel;
    for (int i = 0; i < 29; ++i) wheel += wheel_down_at(column, row);
    t.send(wheel);
    ASSERT_TRUE(t.wait_text("Job line 30")) << t.screen();
    t.settle(300);
    t.send("\r");
    ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
    EXPECT_EQ(t.status(), 30);
}

// The key hint row acts as its keys while the list waits.
TEST_P(ZorbelClick, F2OnTheHintRowOpensTheCalculatorAndEscThereEnds) {
    WorkFolder folder;
    ZorbelTerminal t(folder, options());
    ASSERT_TRUE(t.wait_text("<F2> Calc")) << t.screen();
    ASSERT_TRUE(click(t, U"<F2> Calc"));
    ASSERT_TRUE(t.wait_text("Esc - Exit")) << t.screen();
    t.send("\x1b");
    ASSERT_TRUE(t.wait_for([&] { return t.screen().find("Esc - Exit") == std::string::npos; })) << t.screen();
    ASSERT_TRUE(click(t, U"<Esc> Exit"));
    ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
    EXPECT_EQ(t.status(), 0);
}

// Clicks on the calculator's pictured keys, each beside or above its label
// but inside its frame, add as the keys do.
TEST_P(ZorbelClick, SevenPlusEightEqualsClickedGives15) {
    WorkFolder folder;
    ZorbelTerminal t(folder, options());
    ASSERT_TRUE(t.wait_text("<F2> Calc")) << t.screen();
    t.send("\x1bOQ");   // F2
    ASSERT_TRUE(t.wait_text("Esc - Exit")) << t.screen();
    int seven_column = -1, seven_row = -1, eight_column = -1, eight_row = -1;
    int plus_column = -1, plus_row = -1, equals_column = -1, equals_row = -1;
    ASSERT_TRUE(t.vt.find(U"\u2502 7 \u2502", seven_column, seven_row)) << t.screen();
    ASSERT_TRUE(t.vt.find(U"\u2502 8 \u2502", eight_column, eight_row)) << t.screen();
    ASSERT_TRUE(t.vt.find(U"\u2502 + \u251c", plus_column, plus_row)) << t.screen();
    ASSERT_TRUE(t.vt.find(U"\u2502 = \u2502", equals_column, equals_row)) << t.screen();
    EXPECT_EQ(t.screen().find("15.00"), std::string::npos);
    t.send(click_at(seven_column + 1, seven_row) + click_at(plus_column + 2, plus_row - 1) +
           click_at(eight_column + 3, eight_row) + click_at(equals_column + 2, equals_row));
    EXPECT_TRUE(t.wait_text("15.00")) << t.screen();
    t.send("\x1b\x1b");
    ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
    EXPECT_EQ(t.status(), 0);
}

// 24 rows: a click means the cell shown under it, one row down the screen.
INSTANTIATE_TEST_SUITE_P(Terminals, ZorbelClick,
                         testing::Values(Size{80, 25}, Size{120, 40}, Size{80, 24}, Size{120, 24}),
                         [](const testing::TestParamInfo<Size>& param) {
                             return std::to_string(param.param.columns) + "x" + std::to_string(param.param.rows);
                         });

}  // namespace
