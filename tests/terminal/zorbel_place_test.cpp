// Where zorbel's 80x25 screen stands in a larger terminal: centred, or at
// the top left with ZORBEL_PLACE=top-left; resized, ended and quit there.
#include <signal.h>

#include <memory>
#include <string>

#include "tests/terminal/zorbel_fixture.h"

namespace {

bool same_cell(const VtCell& a, const VtCell& b) {
    const char32_t ca = a.ch ? a.ch : U' ', cb = b.ch ? b.ch : U' ';
    return ca == cb && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.underline == b.underline &&
           a.blink == b.blink && a.reverse == b.reverse;
}

// The first cell where t's screen differs from the same screen drawn on
// an 80x25 terminal; empty when none does.
std::string differs_from(const ZorbelTerminal& t, const ZorbelTerminal& reference) {
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            if (!same_cell(t.cell(column, row), reference.cell(column, row)))
                return "cell " + std::to_string(column) + "," + std::to_string(row);
    return {};
}

// The first cell outside the screen that is not blank in the terminal's
// own colours; empty when every one is.
std::string margin_drawn(const ZorbelTerminal& t, int columns, int rows) {
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            if (row >= t.top && row < t.top + 25 && column >= t.left && column < t.left + 80) continue;
            const VtCell c = t.vt.cell(column, row);
            if ((c.ch != 0 && c.ch != U' ') || c.bg != -1 || c.reverse)
                return "terminal cell " + std::to_string(column) + "," + std::to_string(row);
        }
    return {};
}

// zorbel's main menu on an 80x25 terminal, as the picture to compare with.
class Reference {
public:
    Reference() { draw(); }
    const ZorbelTerminal& terminal() const { return shown->t; }
    // The first cell where t differs from the reference. The clock on row
    // 25 may have turned a minute between the two: then a reference drawn
    // again shows t's minute, so they are compared once more.
    std::string differs(const ZorbelTerminal& t) {
        if (differs_from(t, shown->t).empty()) return {};
        draw();
        return differs_from(t, shown->t);
    }

private:
    struct Shown {
        WorkFolder folder;
        ZorbelTerminal t{folder, {.arguments = {"example.mnu"}}};
    };
    std::unique_ptr<Shown> shown;

    void draw() {
        shown = std::make_unique<Shown>();
        EXPECT_TRUE(shown->t.wait_text("Printer Utilites")) << shown->t.screen();
        shown->t.read_until_quiet(300);
    }
};

struct PlaceCase {
    const char* name;
    int columns, rows;
    std::vector<std::string> env;
    int left, top;
};

TEST(ZorbelPlace, ALargerTerminalShowsTheScreenCentredWithBlankMargins) {
    const PlaceCase cases[] = {
        {"120x40", 120, 40, {}, 20, 7},
        {"one more each way", 81, 26, {}, 0, 0},
        {"odd margins", 83, 28, {}, 1, 1},
        {"wide only", 200, 25, {}, 60, 0},
        {"top-left", 120, 40, {"ZORBEL_PLACE=top-left"}, 0, 0},
        {"top-left in capitals", 120, 40, {"ZORBEL_PLACE=TOP-LEFT"}, 0, 0},
        {"any other value centres", 120, 40, {"ZORBEL_PLACE=middle"}, 20, 7},
    };
    Reference reference;
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .env = c.env, .columns = c.columns, .rows = c.rows});
        t.left = c.left;
        t.top = c.top;
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        t.read_until_quiet(300);
        EXPECT_EQ(reference.differs(t), "") << t.screen();
        EXPECT_EQ(margin_drawn(t, c.columns, c.rows), "") << t.screen();
        // The menu's window is where it is on 80x25, moved by the margins.
        int column = -1, row = -1, want_column = -1, want_row = -1;
        ASSERT_TRUE(reference.terminal().vt.find(U"Printer Utilites", want_column, want_row));
        ASSERT_TRUE(t.vt.find(U"Printer Utilites", column, row)) << t.screen();
        EXPECT_EQ(column, want_column + c.left);
        EXPECT_EQ(row, want_row + c.top);
    }
}

TEST(ZorbelPlace, AResizeCentresAgainWithOneFullRedraw) {
    Reference reference;
    WorkFolder folder;
    ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .columns = 120, .rows = 40});
    t.left = 20;
    t.top = 7;
    ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
    t.read_until_quiet(300);
    const std::size_t before = t.process.output.size();
    t.resize(100, 30);
    t.left = 10;
    t.top = 2;
    const bool redrawn = t.wait_for([&] { return differs_from(t, reference.terminal()).empty(); }, 10000);
    EXPECT_TRUE(redrawn || reference.differs(t).empty()) << reference.differs(t) << "\n" << t.screen();
    t.read_until_quiet(300);
    EXPECT_EQ(margin_drawn(t, 100, 30), "") << t.screen();
    const std::string after = t.process.output.substr(before);
    std::size_t clears = 0;
    for (std::size_t at = after.find("\x1b[2J"); at != std::string::npos; at = after.find("\x1b[2J", at + 1))
        ++clears;
    EXPECT_EQ(clears, 1u);
    // Keys still work where it now stands.
    t.send("\x1b[B\x1b[B\r");
    EXPECT_TRUE(t.wait_text("Select Network Printer")) << t.screen();
}

TEST(ZorbelPlace, AtTheEndThePromptIsAtTheTopLeftOrBelowTheScreenAfterASignal) {
    {
        SCOPED_TRACE("Esc ends the menu");
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .columns = 120, .rows = 40});
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        t.send("\x1b");
        ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
        EXPECT_EQ(t.status(), 0);
        EXPECT_EQ(margin_drawn(t, 120, 40), "") << t.screen();   // the whole terminal is clear
        expect_shell_at(t, 0, 0);
    }
    {
        SCOPED_TRACE("a quit signal");
        WorkFolder folder;
        ZorbelTerminal t(folder, {.arguments = {"example.mnu"}, .columns = 120, .rows = 40});
        t.left = 20;
        t.top = 7;
        ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
        ::kill(t.process.pid, SIGTERM);
        ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
        EXPECT_EQ(t.status(), 0);
        // The screen stays where it was; the prompt's line is the one below it.
        EXPECT_NE(t.row(24).find("<Enter> Select"), std::string::npos) << t.screen();
        expect_shell_at(t, 0, 7 + 25);
    }
}

}  // namespace
