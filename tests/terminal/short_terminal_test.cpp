// A terminal of 24 rows, as most open: 24 of the 25 rows, those from row 2
// down unless the focus is on row 1, each cell as an 80x25 terminal shows it.
#include <string>

#include "tests/terminal/screen_scenes.h"

namespace {

using namespace scenes;

const std::string Bad_Colour_Menu = "@$MAIN:Plaid\r\n1:One\r\n";
const std::string Missing_Submenu = "@$MAIN:Blue\r\n1:One\r\nSub9:Nowhere\r\n";

struct ShortCase {
    Scene scene;
    bool first_rows = false;   // rows 1-24 are shown, else rows 2-25
    int columns = 80;
};

const ShortCase Short_Cases[] = {
    {{"the menu", {{"", "Printer Utilites"}}}},
    {{"a submenu", {{"", "Printer Utilites"}, {"\x1b[B\x1b[B\r", "Select Network Printer"}}}},
    {{"the calculator", {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {"7+8=", "15.00"}}}},
    {{"the calculator at F1's corner",
      {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {std::string(F1), "Esc - Exit"}}}},
    {{"the calculator at F3's corner",
      {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {std::string(F3), "Esc - Exit"}}}},
    {{"the calculator at F4's corner",
      {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {std::string(F4), "Esc - Exit"}}}},
    {{"date mode", {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {"x", "Numeric Mode"}}}},
    {{"a date prompt", {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {"x", "Numeric Mode"}, {"+", "Date:"}}}},
    {{"the printer prompt on row 25",
      {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {"2+3=p", "Printer off-line:"}},
      false,
      {"example.mnu"},
      {"ZORBEL_PRINTER=/dev/full"}}},
    {{"a start-up message on row 1", {{"", "No such color"}}, false, {"bad.mnu"}, {}, {{"bad.mnu", Bad_Colour_Menu}}},
     true},
    {{"the usage text", {{"", "<Press any key>"}}, false, {}}},
    {{"the submenu-not-found message on row 1", {{"", "Nowhere"}, {std::string(Down) + "\r", "unable to find submenu"}},
      false,
      {"gap.mnu"},
      {},
      {{"gap.mnu", Missing_Submenu}}},
     true},
    {{"huepatch", {{"", "Text Attributes"}}, true, {"ZORBEL.VID"}}},
    {{"huepatch's help", {{"", "Text Attributes"}, {std::string(F1), "<PageUp> & <PageDown>"}}, true, {"ZORBEL.VID"}}},
    {{"the menu centred across 120 columns", {{"", "Printer Utilites"}}}, false, 120},
};

TEST(ShortTerminal, ShowsEachScreenAsAn80x25TerminalDoesOneRowShort) {
    for (const ShortCase& c : Short_Cases) {
        SCOPED_TRACE(c.scene.name);
        const int shift = c.first_rows ? 0 : 1;
        const int left = (c.columns - 80) / 2;
        // The clock on row 25 may turn a minute between the two: then once more.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const long minute = minute_now();
            auto reference = reach(c.scene, 80, 25);
            auto shown = reach(c.scene, c.columns, 24);
            // The reference's clock may have come meanwhile.
            reference->t->read_until_quiet(300);
            shown->t->read_until_quiet(300);
            const std::string result = differs(shown->t->vt, left, reference->t->vt, 0, 0, 24, shift);
            if (!result.empty() && attempt == 0 && minute_now() != minute) continue;
            EXPECT_EQ(result, "") << "80x25:\n" << reference->t->screen() << "\n" << c.columns << "x24:\n"
                                  << shown->t->screen();
            // The cursor (the focus, unless a shown one stands elsewhere) is
            // on the terminal, on the same cell.
            const auto [column, row] = cursor(reference->t->vt);
            EXPECT_EQ(cursor(shown->t->vt), std::make_pair(column + left, row - shift)) << shown->t->screen();
            EXPECT_EQ(shown->t->vt.cursor_visible(), reference->t->vt.cursor_visible());
            break;
        }
    }
}

// Grown to 25 rows and back to 24, each time one full redraw; at 23 the
// size notice, as before.
TEST(ShortTerminal, ResizingBetween24And25RowsSwitchesCleanly) {
    const Scene menu{"the menu", {{"", "Printer Utilites"}}};
    auto reference = reach(menu, 80, 25);
    auto shown = reach(menu, 80, 25);
    ZorbelTerminal& t = *shown->t;
    const VtScreen& full = reference->t->vt;
    for (int rows : {24, 25, 24, 23, 24}) {
        SCOPED_TRACE(rows);
        const std::size_t before = t.process.output.size();
        t.resize(80, rows);
        if (rows == 23) {
            EXPECT_TRUE(t.wait_text("Needs 80x25, this terminal is 80x23")) << t.screen();
            continue;
        }
        const int shift = rows == 24 ? 1 : 0;
        EXPECT_TRUE(t.wait_for([&] { return differs(t.vt, 0, full, 0, 0, rows - shift, shift).empty(); }, 5000))
            << differs(t.vt, 0, full, 0, 0, rows - shift, shift) << "\n" << t.screen();
        t.read_until_quiet(300);
        EXPECT_EQ(count_since(t, before, "\x1b[2J"), 1u);
    }
    // Keys still go where they did.
    t.send("\x1b[B\r");
    ASSERT_TRUE(t.wait_exit()) << t.screen();
    EXPECT_EQ(t.status(), 2);
}

// At 80x24 the screen shows, and an xterm of its own is still asked once
// to grow, as it was when 24 rows showed the size notice.
TEST(ShortTerminal, AnXtermOfItsOwnIsStillAskedOnceToTake80x25) {
    struct Case {
        const char* name;
        std::vector<std::string> env;
        std::size_t requests;
    };
    for (const Case& c : {Case{"an xterm", {}, 1}, Case{"inside tmux", {"TMUX=/tmp/tmux-0/default,1,0"}, 0}}) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .env = c.env, .rows = 24});
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        t.send("\x1b[B");
        t.read_until_quiet(300);
        EXPECT_EQ(t.count_output("\x1b[8;"), c.requests);
        if (c.requests) {
            EXPECT_EQ(t.count_output("\x1b[8;25;80t"), 1u);
        }
    }
}

}  // namespace
