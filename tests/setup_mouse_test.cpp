// HUEPATCH under the mouse: a click on an item moves the pointer there, the
// wheel over the pointed item steps its colour, and the wheel pages help.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "screen/generation.h"
#include "mouse_fixture.h"
#include "setup_fixture.h"

namespace {

using pc::scripted::attr_at;
using pc::scripted::text_at;

class SetupMouseTest : public SetupTest {
protected:
    // The editor on what push() queues, still waiting when it runs out.
    static void Edit(const std::function<void()>& push) {
        // Each run starts afresh before push() queues its input, so no pointer move or colour step
        // carries over from the last one.
        pc::scripted::start();
        Help_Data_Folder = "/nonexistent/zorbel";
        push();
        // The tests here queue no Esc, so the run stops inside the editor with its screen still
        // drawn; a normal end would clear it. The status is therefore not looked at.
        Run({"ZORBEL.VID"});
        // ASSERT returns from Edit alone; the calling test goes on after a failure here.
        ASSERT_TRUE(pc::scripted::exhausted()) << render();
    }
    static void Edit_Keys(const std::vector<int>& keys) {
        Edit([&] {
            for (int key : keys) push_key(key);
        });
    }

    // Where the "->" outside the Commands window stands.
    static std::pair<int, int> Pointer() {
        // The left 41 columns are searched first, then the rest without rows 10 to 19, which the
        // Commands window takes up. Cells count from 1, so {0, 0} can only mean that no pointer
        // was found.
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column < 42; ++column)
                if (text_at(column, row, 2) == "->") return {column, row};
        for (int row = 1; row <= 25; ++row)
            for (int column = 42; column < 80; ++column)
                if (text_at(column, row, 2) == "->" && (row < 10 || row > 19)) return {column, row};
        return {0, 0};
    }

    // The keys that take the pointer to each of the fourteen items, in order.
    static std::vector<std::vector<int>> Keys_To_Items() {
        std::vector<std::vector<int>> keys;
        for (int item = 1; item <= 14; ++item) {
            std::vector<int> k;
            if (item >= 4 && item <= 6) k.push_back(Key_Right);
            // Items 1 to 3 need 0 to 2 Downs, and 4 to 6 the same after a Right. From 7 on the way
            // leads down past item 3: item 7 takes 7 - 4 = 3 Downs, item 14 takes 10.
            const int downs = item <= 3 ? item - 1 : item - 4;
            k.insert(k.end(), static_cast<std::size_t>(downs), Key_Down);
            keys.push_back(k);
        }
        return keys;
    }

    // An item's cells as drawn: its pointer, the blank and its bracketed marker.
    struct Item_Cells {
        int first, last, row;
    };
    static Item_Cells Cells_Of(std::pair<int, int> pointer) {
        // The search begins past the two cells of "->" and ends at the closing bracket, or at
        // column 80 when there is none.
        int last = pointer.first + 2;
        while (last < 80 && pc::scripted::char_at(last, pointer.second) != ']') ++last;
        return {pointer.first, last, pointer.second};
    }
};

TEST_F(SetupMouseTest, AClickOnAnyCellOfAnItemMovesThePointerThere) {
    std::vector<Item_Cells> items;
    for (const std::vector<int>& keys : Keys_To_Items()) {
        Edit_Keys(keys);
        items.push_back(Cells_Of(Pointer()));
    }
    ASSERT_EQ(items.size(), 14u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item_Cells& item = items[i];
        for (int column = item.first; column <= item.last; ++column) {
            SCOPED_TRACE("item " + std::to_string(i + 1) + " column " + std::to_string(column));
            // From another item: the first, or the second for the first.
            Edit([&] {
                if (i == 0) push_key(Key_Down);
                push_click(column, item.row);
            });
            // The start on another item gives this its force: a click that did nothing would leave
            // the pointer there.
            EXPECT_EQ(Pointer(), std::make_pair(item.first, item.row));
        }
    }
}

TEST_F(SetupMouseTest, ClicksOffTheItemsLeaveThePointer) {
    Edit_Keys({});
    const Item_Cells first = Cells_Of(Pointer());
    const std::vector<std::pair<int, int>> cells = {
        {first.first - 1, first.row},   // left of the pointer
        {first.last + 1, first.row},    // right of the marker
        {9, 13},                        // a name
        {70, 6},                        // a sample
        {50, 15},                       // the Commands window
        {1, 1},                         // the frame
        {20, 24},                       // the colour bar
    };
    for (const std::pair<int, int>& cell : cells) {
        SCOPED_TRACE(std::to_string(cell.first) + "," + std::to_string(cell.second));
        Edit([&] {
            // With the pointer on the second item, a click that wrongly chose the first would be
            // noticed too.
            push_key(Key_Down);
            push_click(cell.first, cell.second);
        });
        EXPECT_EQ(Pointer(), std::make_pair(first.first, first.row + 1));
    }
}

TEST_F(SetupMouseTest, TheWheelOverThePointedItemStepsItsColour) {
    Edit_Keys({Key_Right, Key_Down});
    const Item_Cells pointed = Cells_Of(Pointer());
    Edit_Keys({Key_Down});
    const Item_Cells other = Cells_Of(Pointer());
    struct Case {
        const char* what;
        MouseAction action;
        int column, row;
        std::vector<int> keys;   // what it stands for
    };
    const Case cases[] = {
        {"up over the pointed item", MouseAction::WheelUp, pointed.first + 5, pointed.row, {'+'}},
        {"down over the pointed item", MouseAction::WheelDown, pointed.last, pointed.row, {'-'}},
        {"twice up", MouseAction::WheelUp, pointed.first, pointed.row, {'+', '+'}},
        {"over another item", MouseAction::WheelUp, other.first + 5, other.row, {}},
        {"elsewhere", MouseAction::WheelDown, 60, 22, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> typed = {Key_Right, Key_Down};
        typed.insert(typed.end(), c.keys.begin(), c.keys.end());
        Edit_Keys(typed);
        // Taken now, since the next Edit starts the screen anew.
        const std::string by_keys = pc::scripted::screen_cells();
        Edit([&] {
            push_key(Key_Right);
            push_key(Key_Down);
            // At least one wheel step is sent: with an empty key list the loop would otherwise
            // send none and the case would prove nothing.
            for (std::size_t i = 0; i < std::max<std::size_t>(c.keys.size(), 1); ++i)
                push_mouse(c.action, c.column, c.row);
        });
        EXPECT_TRUE(pc::scripted::screen_cells() == by_keys) << render();
    }
}

TEST_F(SetupMouseTest, TheWheelPagesHelp) {
    Start(pc::scripted::Options{}, Generation::Setup_Program);
    std::string text;
    // Seventy lines need at least three screens of 25 rows, so two pages down have somewhere to
    // go.
    for (int i = 1; i <= 70; ++i) text += "Line " + std::to_string(i) + "\r\n";
    Write_File("HELP.TXT", text);
    // Shows the file in a fresh session with the given input and returns the cells left on the
    // screen, so wheel and keys are compared by their result.
    const auto view = [&](const std::function<void()>& push) {
        Start(pc::scripted::Options{}, Generation::Setup_Program);
        push();
        pc::scripted::run([] {
            Help_File("HELP.TXT", "Using HUEPATCH");
            return 0;
        });
        return pc::scripted::screen_cells();
    };
    const auto wheel = [](std::vector<MouseAction> actions) {
        // The list is copied into the closure because the parameter is gone by the time view()
        // calls it.
        return [actions] {
            for (MouseAction action : actions) push_mouse(action, 40, 10);
            // The closing click has no counterpart in keys(), so equal screens also show that help
            // ignores it.
            push_click(40, 10);
        };
    };
    const auto keys = [](std::vector<int> list) {
        return [list] {
            for (int key : list) push_key(key);
        };
    };
    using A = MouseAction;
    EXPECT_EQ(view(wheel({A::WheelDown})), view(keys({Key_PgDn})));
    // This ends one page down by way of the page after it, so the wheel's step back is tried where
    // there is a page to go back to.
    EXPECT_EQ(view(wheel({A::WheelDown, A::WheelDown, A::WheelUp})), view(keys({Key_PgDn, Key_PgDn, Key_PgUp})));
    EXPECT_EQ(view(wheel({A::WheelUp})), view(keys({Key_PgUp}))) << "the first page's message";
    EXPECT_EQ(view(wheel({})), view(keys({}))) << "a click does nothing";
}

}  // namespace
