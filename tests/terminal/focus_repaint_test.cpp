// Where a screen reader finds the user (the terminal's cursor, hidden or
// not), and Ctrl+L mending a screen that output from elsewhere wrecked: both
// on a pseudo-terminal, read back through libvterm.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/terminal/screen_scenes.h"

namespace {

using namespace scenes;

// Where text first stands on the terminal, 0-based; -1,-1 when nowhere.
std::pair<int, int> where(const VtScreen& vt, std::u32string_view text) {
    int column = -1, row = -1;
    if (!vt.find(text, column, row)) return {-1, -1};
    return {column, row};
}

std::pair<int, int> right_of(std::pair<int, int> cell, int columns) { return {cell.first + columns, cell.second}; }

// After each key, the cursor is on the first cell of the text the user acts on.
TEST(FocusOnATerminal, TheCursorIsOnTheHighlightedLineAfterEveryKey) {
    struct Press {
        std::string keys;
        std::u32string at;    // the text the cursor stands on...
        int offset = 0;       // ...so many cells into it
    };
    const Press presses[] = {
        {"", U"WordPerfect"},
        {std::string(Down), U"Lotus 1-2-3"},
        {std::string(Down), U"Printer Utilites"},
        {std::string(Down), U"Disk Utilities"},
        {std::string(Up), U"Printer Utilites"},
        {std::string(Up), U"Lotus 1-2-3"},
        {std::string(Up), U"WordPerfect"},
        {std::string(Down) + std::string(Down) + "\r", U"Set Font"},
        {std::string(Down), U"Select Network Printer"},
        {std::string(Up), U"Set Font"},
        {"\x1b", U"Printer Utilites"},
        // The calculator's display: its last digit.
        {std::string(F2), U"0.00", 3},
        {"12", U"12.00", 4},
        {"\x1b", U"Printer Utilites"},
    };
    WorkFolder folder;
    ZorbelTerminal t(folder, {.arguments = {"example.mnu"}});
    ASSERT_TRUE(t.wait_text("Printer Utilites")) << t.screen();
    for (const Press& press : presses) {
        SCOPED_TRACE(press.keys);
        t.send(press.keys);
        t.read_until_quiet(300);
        const auto at = where(t.vt, press.at);
        ASSERT_NE(at.first, -1) << t.screen();
        EXPECT_EQ(cursor(t.vt), right_of(at, press.offset)) << t.screen();
        EXPECT_FALSE(t.vt.cursor_visible());
    }
}

// Date mode's highlighted day blinks; the cursor is on it.
TEST(FocusOnATerminal, DateModesDayThePromptsChoiceAndHuepatchsItem) {
    {
        SCOPED_TRACE("date mode");
        auto shown = reach({"date mode", {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {"x", "Numeric Mode"}}},
                           80, 25);
        const auto [column, row] = cursor(shown->t->vt);
        const VtCell day = shown->t->vt.cell(column, row);
        EXPECT_TRUE(day.blink && day.ch >= U'1' && day.ch <= U'9') << column << "," << row << "\n"
                                                                    << shown->t->screen();
    }
    {
        SCOPED_TRACE("the printer prompt");
        auto shown = reach({"printer prompt",
                            {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {"2+3=p", "Printer off-line:"}},
                            false,
                            {"example.mnu"},
                            {"ZORBEL_PRINTER=/dev/full"}},
                           80, 25);
        EXPECT_EQ(cursor(shown->t->vt), where(shown->t->vt, U"Try again")) << shown->t->screen();
        shown->t->send("\x1b[C");
        shown->t->read_until_quiet(300);
        EXPECT_EQ(cursor(shown->t->vt), where(shown->t->vt, U"Stop Print")) << shown->t->screen();
    }
    {
        SCOPED_TRACE("huepatch");
        auto shown = reach({"huepatch", {{"", "Text Attributes"}}, true, {"ZORBEL.VID"}}, 80, 25);
        EXPECT_EQ(cursor(shown->t->vt), right_of(where(shown->t->vt, U"->"), 2)) << shown->t->screen();
        shown->t->send(std::string(Down));
        shown->t->read_until_quiet(300);
        const auto pointer = where(shown->t->vt, U"->");
        EXPECT_EQ(pointer.second, 5);
        EXPECT_EQ(cursor(shown->t->vt), right_of(pointer, 2)) << shown->t->screen();
    }
}

// What a wall broadcast writes to the terminal: by default enough lines to scroll it.
void write_from_elsewhere(ZorbelTerminal& t, int lines = 30) {
    const int fd = ::open(::ptsname(t.process.master), O_WRONLY | O_NOCTTY);
    ASSERT_GE(fd, 0);
    std::string text = "\r\nBroadcast message from root@host (pts/9):\r\n";
    for (int i = 0; i < lines; ++i)
        text += "The system is going down for maintenance, line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

const Scene Repaint_Scenes[] = {
    {"the menu", {{"", "Printer Utilites"}}},
    {"a submenu", {{"", "Printer Utilites"}, {"\x1b[B\x1b[B\r", "Select Network Printer"}}},
    {"the calculator", {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {"7+8=", "15.00"}}},
    {"date mode", {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {"x", "Numeric Mode"}}},
    {"the printer prompt",
     {{"", "<F2> Calc"}, {std::string(F2), "Esc - Exit"}, {"2+3=p", "Printer off-line:"}},
     false,
     {"example.mnu"},
     {"ZORBEL_PRINTER=/dev/full"}},
    {"huepatch", {{"", "Text Attributes"}}, true, {"ZORBEL.VID"}},
    {"huepatch's help", {{"", "Text Attributes"}, {std::string(F1), "<PageUp> & <PageDown>"}}, true, {"ZORBEL.VID"}},
};

// Ctrl+L draws every cell again as it was, in one full redraw, and is no
// key: the menu's highlight still stands where it stood.
TEST(Repaint, CtrlLMendsWhatOutputFromElsewhereWrecked) {
    for (const Scene& scene : Repaint_Scenes) {
        SCOPED_TRACE(scene.name);
        // The clock on row 25 may turn a minute during a try: then once more.
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto shown = reach(scene, 80, 25);
            ZorbelTerminal& t = *shown->t;
            const long minute = minute_now();
            const Picture clean = picture(t.vt, 80, 25);
            write_from_elsewhere(t);
            ASSERT_TRUE(t.wait_text("line 29")) << t.screen();
            t.read_until_quiet(300);
            ASSERT_NE(differs(clean, t.vt), "") << "the screen was not damaged\n" << t.screen();
            const std::size_t before = t.process.output.size();
            t.send("\x0c");
            t.wait_for([&] { return differs(clean, t.vt).empty(); }, 5000);
            t.read_until_quiet(300);
            const std::string result = differs(clean, t.vt);
            if (!result.empty() && attempt == 0 && minute_now() != minute) continue;
            EXPECT_EQ(result, "") << t.screen();
            EXPECT_EQ(count_since(t, before, "\x1b[2J"), 1u);
            if (scene.name == "the menu") {
                t.send("\r");   // the first line, as before Ctrl+L
                ASSERT_TRUE(t.wait_exit()) << t.screen();
                EXPECT_EQ(t.status(), 1);
            }
            break;
        }
    }
}

// A short broadcast lands on the highlighted line, where the hidden cursor
// stands, and scrolls nothing: the rows above it keep their place.
TEST(Repaint, AShortBroadcastLandsOnTheFocusWithoutScrolling) {
    auto shown = reach(Repaint_Scenes[0], 80, 25);
    ZorbelTerminal& t = *shown->t;
    const Picture clean = picture(t.vt, 80, 25);
    const auto [column, row] = cursor(t.vt);
    write_from_elsewhere(t, 2);
    ASSERT_TRUE(t.wait_text("line 1")) << t.screen();
    t.read_until_quiet(300);
    EXPECT_EQ(where(t.vt, U"Broadcast message").second, row + 1) << t.screen();
    for (int above = 0; above <= row; ++above)
        for (int c = 0; c < (above == row ? column : 80); ++c)
            ASSERT_TRUE(same_cell(t.vt.cell(c, above), clean.cells[static_cast<std::size_t>(above * 80 + c)]))
                << c << "," << above << "\n" << t.screen();
}

// Stopped and continued, the terminal is drawn whole again, as before.
TEST(Repaint, AContinueAfterAStopStillDrawsEverything) {
    auto shown = reach(Repaint_Scenes[0], 80, 25);
    ZorbelTerminal& t = *shown->t;
    const Picture clean = picture(t.vt, 80, 25);
    write_from_elsewhere(t);
    ASSERT_TRUE(t.wait_text("line 29")) << t.screen();
    ::kill(t.process.pid, SIGCONT);
    EXPECT_TRUE(t.wait_for([&] { return differs(clean, t.vt).empty(); }, 5000)) << t.screen();
}

}  // namespace
