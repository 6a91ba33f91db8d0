// The normal end of both programs, as the shell meets it: whatever the
// terminal's size and the screen's placement, the terminal is left clear
// in its own colours with the cursor at its top left.
#include <string>
#include <vector>

#include "tests/terminal/zorbel_fixture.h"

namespace {

// The first terminal cell that holds a character or colours of the
// program's; empty when every cell is the terminal's own blank.
std::string drawn_cell(const ZorbelTerminal& t, int columns, int rows) {
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const VtCell c = t.vt.cell(column, row);
            if ((c.ch != 0 && c.ch != U' ') || c.fg != -1 || c.bg != -1 || c.reverse || c.bold)
                return "terminal cell " + std::to_string(column) + "," + std::to_string(row);
        }
    return {};
}

TEST(ProgramEnd, ANormalEndLeavesAClearTerminalInItsOwnColoursAtEverySize) {
    struct Step {
        std::string keys, then_shown;   // empty then_shown: the program ends
    };
    struct Program {
        const char* name;
        ZorbelOptions options;
        std::vector<Step> steps;
        int status;
    };
    const Program programs[] = {
        {"zorbel, Esc in the main menu", {.arguments = {"example.mnu"}},
         {{"", "Printer Utilites"}, {"\x1b", ""}}, 0},
        {"zorbel, a chosen job", {.arguments = {"example.mnu"}}, {{"", "WordPerfect"}, {"\r", ""}}, 1},
        {"huepatch, the snow question answered", {.arguments = {"ZORBEL.VID"}, .program = HUEPATCH_PATH},
         {{"", "Editing video file ZORBEL.VID"}, {"\x1b", "Snow Checking"}, {"\r", ""}}, 0},
    };
    struct Size {
        int columns, rows;
        std::vector<std::string> env;
    };
    const Size sizes[] = {{80, 25, {}}, {100, 30, {}}, {100, 30, {"ZORBEL_PLACE=top-left"}}};
    for (const Program& p : programs)
        for (const Size& size : sizes) {
            SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(size.columns) + "x" +
                         std::to_string(size.rows) + (size.env.empty() ? "" : " " + size.env[0]));
            WorkFolder folder;
            ZorbelOptions options = p.options;
            options.columns = size.columns;
            options.rows = size.rows;
            options.env = size.env;
            ZorbelTerminal t(folder, options);
            for (const Step& step : p.steps) {
                if (!step.keys.empty()) t.send(step.keys);
                if (step.then_shown.empty()) break;
                ASSERT_TRUE(t.wait_text(step.then_shown)) << t.screen();
            }
            ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
            EXPECT_EQ(t.status(), p.status);
            EXPECT_EQ(drawn_cell(t, size.columns, size.rows), "") << t.screen();
            expect_shell_at(t, 0, 0);
            // What the shell writes next comes in the terminal's own colours.
            t.vt.feed("$");
            const VtCell prompt = t.vt.cell(0, 0);
            EXPECT_EQ(prompt.ch, U'$');
            EXPECT_EQ(prompt.fg, -1);
            EXPECT_EQ(prompt.bg, -1);
            EXPECT_FALSE(prompt.bold || prompt.reverse || prompt.underline || prompt.blink);
        }
}

}  // namespace
