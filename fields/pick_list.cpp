#include "fields/pick_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/text.h"
#include "screen/window.h"

namespace {

constexpr std::uint8_t Scroll_Up_Mark = 24;
constexpr std::uint8_t Scroll_Down_Mark = 25;

struct Pick_Layout {
    int Left, Top, Width, Rows;
};

Pick_Layout pick_layout(std::string_view title, std::span<const std::string_view> choices) {
    std::size_t widest = title.size();
    for (std::string_view choice : choices) widest = std::max(widest, choice.size());
    const int width = static_cast<int>(std::min<std::size_t>(widest + 2, 80));
    const int rows = static_cast<int>(std::min<std::size_t>(choices.size(), Pick_List_Rows));
    const int height = rows + 2;
    return {(80 - width) / 2 + 1, (25 - (height + 2)) / 2 + 1, width, rows};
}

void pick_draw_frame(const Pick_Layout& at, int style, std::string_view title, std::uint8_t colour) {
    Draw_Window(at.Left, at.Top, at.Width, 3, style, "NN", "", colour);
    Put_Text(at.Left + 1, at.Top + 1, On_Background(Colour_Set.VidHigh), Center_Text(title, at.Width - 2));
    Draw_Window(at.Left, at.Top + 2, at.Width, at.Rows + 2, style, "NN", "", colour);
    std::string_view left, right;
    if (style == 1 || style == -1) left = "\xC3", right = "\xB4";
    if (style == 2 || style == -2) left = "\xCC", right = "\xB9";
    const std::uint8_t junction = On_Background(Colour_Set.Normal);
    Put_Text(at.Left, at.Top + 2, junction, left);
    Put_Text(at.Left + at.Width - 1, at.Top + 2, junction, right);
}

// Where the first shown choice must be for the highlight to be visible.
int pick_scroll(int first, int line, int count, int rows) {
    if (line < 1 || line > count) return first;
    if (line < first) return line;
    if (line > first + rows - 1) return line - rows + 1;
    return first;
}

// An arrow on the right frame where choices lie above or below the box,
// else the frame cell that was there.
void pick_mark(int column, int row, bool more, std::uint8_t mark, std::array<std::uint8_t, 2> frame) {
    if (more)
        Put_Text(column, row, On_Background(Colour_Set.Normal), std::string(1, static_cast<char>(mark)));
    else
        Restore_Area(column, row, 1, 1, frame);
}

// Draws the shown choices; the focus goes to the highlighted line's first
// text cell (its first cell when blank), or to the first line when none is
// highlighted.
void pick_draw_choices(const Pick_Layout& at, std::span<const std::string_view> choices, int first,
                       int line) {
    Set_Focus(at.Left + 1, at.Top + 3);
    for (int i = first; i < first + at.Rows; ++i) {
        const std::uint8_t attribute =
            i == line ? Colour_Set.Reverse : On_Background(Colour_Set.Normal);
        const std::string shown = Center_Text(choices[i - 1], at.Width - 2);
        const int row = at.Top + 2 + (i - first + 1);
        Put_Text(at.Left + 1, row, attribute, shown);
        if (i == line) {
            const std::size_t text = shown.find_first_not_of(' ');
            Set_Focus(at.Left + 1 + static_cast<int>(text == std::string::npos ? 0 : text), row);
        }
    }
}

int pick_upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// The next choice after the highlight, wrapping, whose first character is
// the typed one; the highlight itself is not tested.
int pick_search(std::span<const std::string_view> choices, int line, int typed) {
    const int count = static_cast<int>(choices.size());
    const int start = std::clamp(line, 0, count);
    for (int step = 1; step < count + (line < 1 || line > count ? 1 : 0); ++step) {
        const int i = (start + step - 1) % count + 1;
        const std::string_view choice = choices[i - 1];
        if (!choice.empty() && pick_upper(static_cast<unsigned char>(choice[0])) == pick_upper(typed))
            return i;
    }
    return line;
}

// The key a mouse event acts as, 0 for none. A click on a line highlights
// it; only a second click on the line a click highlighted chooses it, so the
// click that focuses a terminal window never starts a job.
int pick_mouse(const Pick_Layout& at, int first, int count, int& line, int& clicked) {
    const Mouse_Event& event = Last_Mouse;
    if (event.Action == Mouse_Action::Wheel_Up || event.Action == Mouse_Action::Wheel_Down) {
        clicked = 0;
        return event.Action == Mouse_Action::Wheel_Up ? Key_Up : Key_Down;
    }
    if (event.Action != Mouse_Action::Press || event.Button != 0) return 0;
    const int right = at.Left + at.Width - 1;
    const int bottom = at.Top + at.Rows + 3;
    if (event.Column < at.Left || event.Column > right || event.Row < at.Top || event.Row > bottom) {
        const int key = Pick_Click_Hook ? Pick_Click_Hook(event.Column, event.Row) : 0;
        if (key != 0) clicked = 0;
        return key;
    }
    const int hit = first + event.Row - (at.Top + 3);
    if (event.Column == at.Left || event.Column == right || event.Row < at.Top + 3 || event.Row == bottom ||
        hit > count)
        return 0;
    if (hit == clicked) return Key_Enter;
    line = clicked = hit;
    return 0;
}

}  // namespace

std::int16_t (*Pick_Click_Hook)(int column, int row) = nullptr;

bool Pick_Choices(std::int16_t& line_number, int style, std::string_view title,
                  std::span<const std::string_view> given, std::uint8_t window_colour) {
    // An empty list still shows one empty line.
    static constexpr std::array<std::string_view, 1> No_Choice{""};
    // The 16-bit line number reaches no further than this; later choices
    // are not shown.
    const std::span<const std::string_view> choices =
        given.empty() ? No_Choice : given.first(std::min<std::size_t>(given.size(), INT16_MAX));
    const int count = static_cast<int>(choices.size());
    const std::uint16_t cursor = Hide_Cursor();
    const Focus_Kept focus;
    const std::uint8_t background = Colour_Set.Current_Background;

    const Pick_Layout at = pick_layout(title, choices);
    pick_draw_frame(at, style, title, window_colour);
    const int mark_column = at.Left + at.Width - 1;
    const int top_row = at.Top + 3, bottom_row = at.Top + 2 + at.Rows;
    std::array<std::uint8_t, 2> top_frame{}, bottom_frame{};
    Save_Area(mark_column, top_row, 1, 1, top_frame);
    Save_Area(mark_column, bottom_row, 1, 1, bottom_frame);

    Mouse_Wanted mouse;
    int clicked = 0;   // the line the last click highlighted
    std::uint32_t screen = Mouse_Screen();   // the screen that click was made on
    int first = 1;
    for (;;) {
        int line = line_number;
        first = pick_scroll(first, line, count, at.Rows);
        pick_draw_choices(at, choices, first, line);
        if (count > at.Rows) {
            pick_mark(mark_column, top_row, first > 1, Scroll_Up_Mark, top_frame);
            pick_mark(mark_column, bottom_row, first + at.Rows - 1 < count, Scroll_Down_Mark, bottom_frame);
        }
        int key = Get_Key();
        // A screen that came and went meanwhile (the blanker) ends the
        // first click's meaning: the next click only highlights.
        if (Mouse_Screen() != screen) {
            screen = Mouse_Screen();
            clicked = 0;
        }
        if (key == Key_Mouse) {
            key = pick_mouse(at, first, count, line, clicked);
            line_number = static_cast<std::int16_t>(line);
            if (key == 0) continue;
            Last_Key = static_cast<std::int16_t>(key);
        } else {
            clicked = 0;
        }
        if (key == Key_Up) {
            if (line > 1) --line;
        } else if (key == Key_Down) {
            if (line + 1 <= count) ++line;
        } else if (key == Key_Home || key == Key_PgUp) {
            line = 1;
        } else if (key == Key_End || key == Key_PgDn) {
            line = count;
        } else if (key >= 33 && key <= 127) {
            line = pick_search(choices, line, key);
        } else {
            break;
        }
        line_number = static_cast<std::int16_t>(line);
    }
    Set_Cursor_Shape(cursor);
    Colour_Set.Current_Background = background;
    return Last_Key != Key_Esc;
}

bool Pick_List(std::int16_t& line_number, int style, std::string_view title,
               std::string_view choices, std::uint8_t window_colour) {
    std::vector<std::string_view> split;
    for (std::size_t start = 0;;) {
        const std::size_t end = choices.find('~', start);
        split.push_back(choices.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return Pick_Choices(line_number, style, title, split, window_colour);
}
