// Where the user acts, as the terminal's cursor shows it to a screen reader:
// the focus at the wait of each screen of both programs, found on the
// screen the program drew there.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "calculator/picture.h"
#include "menu/zorbel.h"
#include "pc/scripted/run_files.h"
#include "pc/scripted/scripted.h"
#include "screen/keyboard.h"
#include "setup/help_file.h"
#include "setup/huepatch.h"

namespace {

using pc::scripted::Cell;
using pc::scripted::presented_focus;

constexpr std::string_view Example_Menu =
    "@$MAIN:Blue\r\n1:WordPerfect\r\n2:Lotus 1-2-3\r\nSub1:Printer Utilites\r\n"
    "Sub2:Disk Utilities\r\nSub9:Nowhere\r\n\r\n@$Sub1:Red\r\n3:Set Font\r\n4:Select Network Printer\r\n";

// The first cell of text on the screen, 0,0 when it is not there.
Cell Find(std::string_view text) {
    for (int row = 1; row <= 25; ++row) {
        const std::size_t at = pc::scripted::row_bytes(row).find(text);
        if (at != std::string::npos) return {static_cast<int>(at) + 1, row};
    }
    return {};
}

Cell Cursor() {
    int column = 0, row = 0;
    pc::get_cursor(column, row);
    return {column + 1, row + 1};
}

int Zorbel(const std::vector<int>& keys, bool stdout_is_screen = false) {
    pc::scripted::start({.stdout_is_screen = stdout_is_screen});
    pc::scripted::write_file("example.mnu", Example_Menu);
    for (int key : keys) pc::scripted::push_key(key);
    return pc::scripted::run_main(Zorbel_Main, "zorbel", {"example.mnu"});
}

void Huepatch(const std::vector<int>& keys) {
    pc::scripted::start();
    Help_Data_Folder = "/nonexistent/zorbel";
    pc::scripted::write_file("HUEPATCH.HLP", "First help line\r\nSecond\r\n");
    for (int key : keys) pc::scripted::push_key(key);
    pc::scripted::run_main([](int argc, const char* const* argv) { return Huepatch_Main(argc, argv); }, "huepatch",
                           {"NEW.VID"});
}

struct FocusCase {
    const char* name;
    // Runs the program to the wait of a screen and says where the focus belongs there.
    std::function<Cell()> wait;
};

TEST(Focus, StandsWhereTheUserActsOnEveryScreen) {
    const FocusCase cases[] = {
        {"the menu's highlighted line",
         [] {
             Zorbel({});
             return Find("WordPerfect");
         }},
        {"the highlight moved down", [] {
             Zorbel({Key_Down});
             return Find("Lotus 1-2-3");
         }},
        {"a submenu", [] {
             Zorbel({Key_Down, Key_Down, Key_Enter});
             return Find("Set Font");
         }},
        {"a submenu's second line", [] {
             Zorbel({Key_Down, Key_Down, Key_Enter, Key_Down});
             return Find("Select Network Printer");
         }},
        {"the calculator's display, its last digit", [] {
             Zorbel({Key_F2, '1', '2'});
             return Cell{Calculator_Column + 8 + 17, Calculator_Row + 9};
         }},
        {"the calculator moved to another corner", [] {
             Zorbel({Key_F2, Key_F3});
             EXPECT_EQ(Calculator_Row, 3);
             return Cell{Calculator_Column + 8 + 17, Calculator_Row + 9};
         }},
        {"date mode's highlighted day (the 16th)", [] {
             Zorbel({Key_F2, 'x'});
             const Cell day = Find("16");
             // The day found is the highlighted one, drawn blinking.
             EXPECT_NE(pc::scripted::attr_at(day.column, day.row) & 0x80, 0);
             return day;
         }},
        {"a date prompt shows the cursor: the cursor", [] {
             Zorbel({Key_F2, 'x', '+'});
             EXPECT_EQ(pc::cursor_shape() & 0x2000, 0) << "the prompt shows the cursor";
             return Cursor();
         }},
        {"huepatch's pointed item", [] {
             Huepatch({});
             const Cell pointer = Find("->");
             return Cell{pointer.column + 2, pointer.row};
         }},
        {"huepatch's pointer moved down", [] {
             Huepatch({Key_Down, Key_Down});
             const Cell pointer = Find("->");
             EXPECT_EQ(pointer.row, 7);
             return Cell{pointer.column + 2, pointer.row};
         }},
        {"the help viewer's first text row", [] {
             Huepatch({Key_F1});
             EXPECT_EQ(Find("First help line"), (Cell{2, 2}));
             return Cell{2, 2};
         }},
        // Text written at the cursor: its last character, not the empty
        // line a line feed after it went on to.
        {"the submenu-not-found message", [] {
             Zorbel({Key_End, Key_Enter}, true);
             const Cell message = Find("Error - unable to find submenu Sub9.");
             EXPECT_EQ(Cursor().row, message.row + 1) << "the message ends its line";
             return Cell{message.column + 35, message.row};
         }},
        {"a start-up message", [] {
             pc::scripted::start({.stdout_is_screen = true});
             pc::scripted::write_file("bad.mnu", "@$MAIN:Plaid\r\n1:One\r\n");
             pc::scripted::run_main(Zorbel_Main, "zorbel", {"bad.mnu"});
             return Cell{Cursor().column - 1, Find("No such color").row};
         }},
        {"the usage text", [] {
             pc::scripted::start({.stdout_is_screen = true});
             pc::scripted::run_main(Zorbel_Main, "zorbel", {});
             const Cell last = Find("<Press any key>");
             EXPECT_GT(last.row, 1);
             return Cell{last.column + 14, last.row};
         }},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Cell want = c.wait();
        EXPECT_NE(want, Cell{}) << pc::scripted::render();
        EXPECT_EQ(presented_focus(), want) << pc::scripted::render();
    }
}

// The printer prompt on row 25: the highlighted choice, and again after the
// highlight moved; once answered, the calculator's display again.
TEST(Focus, FollowsThePrinterPromptsChoiceAndComesBack) {
    std::vector<Cell> at_prompt;   // each focus the prompt showed, in turn
    Cell after{};
    pc::scripted::start();
    pc::scripted::write_file("example.mnu", Example_Menu);
    pc::scripted::set_printer_error(EIO);
    pc::scripted::on_present([&] {
        const Cell focus = presented_focus();
        if (pc::scripted::text_at(1, 25, 17) != "Printer off-line:") {
            if (!at_prompt.empty()) after = focus;
        } else if (at_prompt.empty() || at_prompt.back() != focus) {
            at_prompt.push_back(focus);
        }
    });
    pc::scripted::push_keys({Key_F2, 'p', Key_Right, Key_Right, Key_Enter});
    pc::scripted::run_main(Zorbel_Main, "zorbel", {"example.mnu"});
    const Cell display{Calculator_Column + 8 + 17, Calculator_Row + 9};
    // While it beeps, before its highlight, the display keeps the focus.
    const std::vector<Cell> want = {display, {39, 25}, {54, 25}, {69, 25}};
    EXPECT_EQ(at_prompt, want);
    EXPECT_EQ(after, display) << pc::scripted::render();
}

// The blanker's clock box holds the focus while it shows, and the menu's
// line has it again after the waking key.
TEST(Focus, TheBlankersClockBoxAndBack) {
    Cell in_box{}, box_title{};
    std::string time;   // what the focus cell and the four after it show
    pc::scripted::start();
    pc::scripted::write_file("example.mnu", Example_Menu);
    pc::scripted::on_present([&] {
        const Cell title = Find("Press Any Key");
        if (title.row == 0) return;
        in_box = presented_focus();
        box_title = title;
        time = pc::scripted::text_at(in_box.column, in_box.row, 5);
    });
    pc::scripted::push_key(Key_Down);
    pc::scripted::push_idle(200000);
    pc::scripted::push_key('z');
    pc::scripted::run_main(Zorbel_Main, "zorbel", {"example.mnu"});
    ASSERT_NE(box_title.row, 0) << "the blanker ran";
    EXPECT_EQ(in_box.row, box_title.row + 1);
    EXPECT_GT(in_box.column, box_title.column - 8);
    // The time of day, as "0930a".
    EXPECT_EQ(time.find_first_not_of("0123456789"), 4u) << time;
    EXPECT_NE(std::string("ap").find(time[4]), std::string::npos) << time;
    EXPECT_EQ(presented_focus(), Find("Lotus 1-2-3")) << pc::scripted::render();
}

}  // namespace
