// Framed windows: interior, shadow, frame and title.
#include "screen/window.h"

#include <algorithm>
#include <string>

#include "pc/pc.h"
#include "screen/colours.h"
#include "screen/generation.h"
#include "screen/output.h"
#include "screen/text.h"

namespace {

// Box_Styles fills these by position, left corners first and right corners last, so moving a
// member would swap glyphs in all six styles.
struct Box_Style {
    std::uint8_t top_left, bottom_left, vertical, horizontal, top_right, bottom_right;
};

constexpr Box_Style Box_Styles[6] = {
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},
    {0xDA, 0xC0, 0xB3, 0xC4, 0xBF, 0xD9},
    {0xC9, 0xC8, 0xBA, 0xCD, 0xBB, 0xBC},
    {'+', '+', '|', '-', '+', '+'},
    {'+', '+', '|', '=', '+', '+'},
    {'*', '*', '*', '*', '*', '*'},
};

// Unknown colour letters fall back to Normal.
std::uint8_t window_letter_attribute(char letter) {
    switch (letter) {
    case 'H': case 'h': return Colour_Set.VidHigh;
    case 'R': case 'r': return Colour_Set.Reverse;
    default: return Colour_Set.Normal;
    }
}

}  // namespace

void Draw_Window(int column, int row, int width, int height, int style,
                 std::string_view colours, std::string_view title, std::uint8_t fill) {
    // The style bounds keep the later Box_Styles index within 0 to 5. A width of 2 passes and
    // gives w = 0, a border of two corners.
    if (width < 2 || height < 2 || style < -5 || style > 5) return;
    const bool setup = Setup_Generation();
    // The setup generation draws no shadow: -2 becomes plain style 2 before the shadow test.
    if (setup && style < 0) style = -style;
    const int w = width - 2;
    const int h = height - 2;

    if (!setup || (w > 0 && h > 0)) Clear_Area(fill, column + 1, row + 1, w, h);
    // The shadow falls to the lower left. For a 20 by 6 window at column 10, row 5, it darkens
    // column 9 on rows 6 to 11 and row 11 on columns 10 to 27. The sign is then dropped so that
    // style can index the table.
    if (style < 0) {
        Set_Area_Attribute(0x08, column - 1, row + 1, 1, height);
        if (w > 0) Set_Area_Attribute(0x08, column, row + height, w, 1);
        style = -style;
    }
    const Box_Style& box = Box_Styles[style];

    std::string border;
    border += static_cast<char>(box.top_left);
    border.append(static_cast<std::size_t>(w), static_cast<char>(box.horizontal));
    border += static_cast<char>(box.top_right);

    std::uint8_t frame = window_letter_attribute(colours.size() > 0 ? colours[0] : 'N');
    const std::uint8_t title_attribute =
        window_letter_attribute(colours.size() > 1 ? colours[1] : 'N');
    // Here the frame keeps its foreground and sits on the fill's background: 0x1F with a fill of
    // 0x40 gives 0x4F. The title's attribute stays as its letter chose.
    if (Colour_Set.Video_Segment == pc::kColourSegment)
        frame = static_cast<std::uint8_t>((frame & 0x0F) | fill);

    Put_Text(column, row, frame, border);
    border.front() = static_cast<char>(box.bottom_left);
    border.back() = static_cast<char>(box.bottom_right);
    Put_Text(column, row + height - 1, frame, border);
    const std::string side(1, static_cast<char>(box.vertical));
    for (int r = row + 1; r <= row + height - 2; ++r) {
        Put_Text(column, r, frame, side);
        Put_Text(column + width - 1, r, frame, side);
    }

    std::string text(title);
    Trim_Right(text);
    Trim_Left(text);
    if (text.empty()) return;
    // A title wider than the window is cut so that it stays on the frame.
    if (static_cast<int>(text.size()) + 2 > width) text.resize(static_cast<std::size_t>(std::max(width - 2, 0)));
    std::string padded = Center_Text(text, static_cast<int>(text.size()) + 2);
    const int length = static_cast<int>(padded.size());
    // In a window 20 wide, a padded title of 7 cells starts at column + 2 for L, + 11 for R and +
    // 6 when centred. L and R both leave the corner and one edge cell showing.
    const char align = colours.size() > 2 ? colours[2] : 'C';
    int title_column;
    if (align == 'L' || align == 'l') title_column = column + 2;
    else if (align == 'R' || align == 'r') title_column = column + w - length;
    else title_column = column + (width - length) / 2;
    Put_Text(title_column, row, title_attribute, padded);
}
