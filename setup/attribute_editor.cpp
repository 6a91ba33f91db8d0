/*
 * Shows a colour set on one screen and changes it in place, one key or mouse event at a time. A
 * table ties each selector number to a colour byte, the half of it to step and a screen position.
 * Each turn of the loop redraws the markers, then hands the selected entry to the key step, which
 * may change the byte or move the selector. The loop ends when the global Last_Key holds Esc.
 * Frames and labels are drawn once, before the loop, so a new colour shows in the markers and
 * samples but not in them.
 */
#include "setup/attribute_editor.h"

#include <cstdio>
#include <string>

#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/window.h"
#include "setup/help_file.h"

namespace {

// A member pointer lets the constant table refer to bytes of the live Colour_Set. The three text
// attributes appear twice, once for each half of the byte.
struct Editor_Item {
    std::uint8_t Colour_Set_Record::*Attribute;
    Colour_Mode Mode;
    int Column, Row;   // where Edit_Attribute takes it
};

// Selector 1 to 14, in order.
constexpr Editor_Item Editor_Items[] = {
    {&Colour_Set_Record::Normal, Colour_Mode::Foreground, 28, 5},
    {&Colour_Set_Record::VidHigh, Colour_Mode::Foreground, 28, 6},
    {&Colour_Set_Record::Reverse, Colour_Mode::Foreground, 28, 7},
    {&Colour_Set_Record::Normal, Colour_Mode::Background, 47, 5},
    {&Colour_Set_Record::VidHigh, Colour_Mode::Background, 47, 6},
    {&Colour_Set_Record::Reverse, Colour_Mode::Background, 47, 7},
    {&Colour_Set_Record::Black, Colour_Mode::Background, 28, 13},
    {&Colour_Set_Record::Blue, Colour_Mode::Background, 28, 14},
    {&Colour_Set_Record::Green, Colour_Mode::Background, 28, 15},
    {&Colour_Set_Record::Cyan, Colour_Mode::Background, 28, 16},
    {&Colour_Set_Record::Red, Colour_Mode::Background, 28, 17},
    {&Colour_Set_Record::Magenta, Colour_Mode::Background, 28, 18},
    {&Colour_Set_Record::Brown, Colour_Mode::Background, 28, 19},
    {&Colour_Set_Record::White, Colour_Mode::Background, 28, 20},
};

// Must equal the length of Editor_Items: selectors count from 1 and index the table as selector -
// 1.
constexpr std::int16_t Editor_Last_Selector = 14;

struct Editor_Label {
    int Column, Row;
    const char* Text;
};

constexpr Editor_Label Editor_Commands[] = {
    {45, 10, "-> Points to current attribute"}, {45, 12, "<Up>   - Attribute selector"},
    {45, 13, "<Down> - Attribute selector"},    {45, 14, "<Right>- Attribute selector"},
    {45, 15, "<Left> - Attribute selector"},    {45, 16, "<+>    - Increment Color"},
    {45, 17, "<->    - Decrement color"},       {45, 18, "<Esc>  - Save changes & Exit"},
    {45, 19, "<F1>   - HELP"},
};

constexpr Editor_Label Editor_Reverse_Labels[] = {
    {7, 3, "Reference Name"}, {30, 3, "Foreground"}, {49, 3, "Background"}, {67, 3, "Sample"},
    {7, 11, "Reference Name"}, {30, 11, "Background"},
    {4, 22, "Value"}, {27, 22, "Foreground"}, {66, 22, "Background"},
};

constexpr Editor_Label Editor_Names[] = {
    {9, 5, "Normal"}, {9, 6, "VidHigh"}, {9, 7, "Reverse"},
    {9, 13, "Black"}, {9, 14, "Blue"},   {9, 15, "Green"}, {9, 16, "Cyan"},
    {9, 17, "Red"},   {9, 18, "Magenta"}, {9, 19, "Brown"}, {9, 20, "White"},
};

// Taking the array itself, not a pointer, keeps its length for the range loop, so label lists of
// different sizes share this code.
void editor_labels(std::uint8_t attribute, const auto& labels) {
    for (const Editor_Label& label : labels) Put_Text(label.Column, label.Row, attribute, label.Text);
}

// The title keeps a blank and the frame's corner on each side; a long name
// shows its end, where the file's own name is.
std::string editor_title(std::string_view file_name) {
    constexpr std::size_t widest = 76;
    const std::string head = "Editing video file ";
    if (head.size() + file_name.size() <= widest) return head + std::string(file_name);
    // The head has 19 characters, so names up to 57 fit whole. A longer one shows its last 76 - 19
    // - 3 = 54 after the dots.
    const std::size_t tail = widest - head.size() - 3;
    return head + "..." + std::string(file_name.substr(file_name.size() - tail));
}

void editor_draw(std::string_view file_name) {
    Clear_Area(Colour_Set.Blue, 1, 1, 80, 25);
    Draw_Window(1, 1, 80, 24, 2, "NR", editor_title(file_name), Colour_Set.Blue);
    Draw_Window(42, 9, 35, 12, 1, "NR", "Commands", Colour_Set.Green);
    editor_labels(On_Background(Colour_Set.Normal), Editor_Commands);
    // Set only after the Commands box and its labels are done, since what is drawn from here on
    // lies on the Blue field outside that box.
    Colour_Set.Current_Background = Colour_Set.Blue;
    Put_Text(3, 2, Colour_Set.VidHigh, "Text Attributes");
    Put_Text(3, 10, Colour_Set.VidHigh, "Background Attributes");
    editor_labels(Colour_Set.Reverse, Editor_Reverse_Labels);
    editor_labels(Colour_Set.Normal, Editor_Names);
    // Blanks show a colour through the background half, at columns 17 to 47; the solid blocks
    // below show theirs through the foreground half, at columns 62 to 76. editor_step relies on
    // this two-column spacing to put its star.
    for (int i = 0; i < 16; ++i) Put_Text(17 + 2 * i, 24, static_cast<std::uint8_t>(i * 16), " ");
    for (int i = 0; i < 8; ++i) Put_Text(62 + 2 * i, 24, static_cast<std::uint8_t>(i), "\xDB");
}

// One step of the foreground (bits 0-3) or of the background with its
// blink bit (bits 4-7), wrapping; the star goes under the new colour.
void editor_step(std::uint8_t& attribute, Colour_Mode mode, int step) {
    const std::uint8_t star = On_Background(0x07);
    if (mode == Colour_Mode::Foreground) {
        Put_Text(17, 23, On_Background(Colour_Set.Normal), std::string(34, ' '));
        // The mask wraps both ways: 15 + 1 gives 0, and 0 - 1 gives 15. Stepping 0x1F up therefore
        // gives 0x10, with the background untouched.
        const int v = ((attribute & 0x0F) + step) & 0x0F;
        attribute = static_cast<std::uint8_t>((attribute & 0xF0) | v);
        Put_Text(17 + 2 * v, 23, star, "*");
    } else {
        Put_Text(62, 23, On_Background(Colour_Set.Normal), std::string(17, ' '));
        // Blink is the top bit of this count, so 0x70 stepped up becomes 0x80: colour 0, blinking.
        // The bar has eight colours, so the star ignores that bit, and v = 9 lands at column 64.
        const int v = ((attribute >> 4) + step) & 0x0F;
        attribute = static_cast<std::uint8_t>((v << 4) | (attribute & 0x0F));
        Put_Text(62 + 2 * (v & 7), 23, star, "*");
    }
}

void editor_markers() {
    constexpr std::uint8_t Colour_Set_Record::*Text_Attributes[] = {
        &Colour_Set_Record::Normal, &Colour_Set_Record::VidHigh, &Colour_Set_Record::Reverse};
    constexpr const char* Samples[] = {"NORMAL", "VIDHIGH", "REVERSE"};
    for (int i = 0; i < 3; ++i)
        High_Marker(30, 5 + i, Colour_Set.*Text_Attributes[i], Samples[i]);
    for (int i = 0; i < 3; ++i)
        Blink_Marker(49, 5 + i, Colour_Set.*Text_Attributes[i], Samples[i]);
    // Table entries 6 to 13 are the background colours on rows 13 to 20. The empty sample matters:
    // column 67 on those rows lies inside the Commands box.
    for (int i = 0; i < 8; ++i)
        Blink_Marker(30, 13 + i, Colour_Set.*Editor_Items[6 + i].Attribute, "");
}

// An item's cells: its pointer, the blank after it and its marker.
constexpr int Item_First = -1, Item_Last = 11;

// An item at column 28 covers columns 27 to 39 and its neighbour at 47 starts at 46, so at most
// one item matches a position.
bool editor_on_item(const Editor_Item& item, const Mouse_Event& event) {
    return event.Row == item.Row && event.Column >= item.Column + Item_First &&
           event.Column <= item.Column + Item_Last;
}

// The key a mouse event stands for: the wheel over the pointed item steps
// its colour as + and - do; a click on an item moves the pointer there.
std::int16_t editor_mouse(std::int16_t& selector) {
    const Mouse_Event& event = Last_Mouse;
    if (event.Action == Mouse_Action::Wheel_Up || event.Action == Mouse_Action::Wheel_Down) {
        if (!editor_on_item(Editor_Items[selector - 1], event)) return 0;
        return event.Action == Mouse_Action::Wheel_Up ? '+' : '-';
    }
    if (event.Action != Mouse_Action::Press || event.Button != 0) return 0;
    for (std::int16_t i = 1; i <= Editor_Last_Selector; ++i)
        if (editor_on_item(Editor_Items[i - 1], event)) selector = i;
    // A click has done its work through selector; 0 matches no key case, and the next turn of the
    // loop shows the pointer at its new place.
    return 0;
}

void editor_marker(int column, int row, std::uint8_t marker_attribute, bool on,
                   std::string_view mark, std::uint8_t attribute, std::string_view sample) {
    // The empty brackets are as wide as both marks, so a mark that goes off is fully overwritten.
    Put_Text(column, row, marker_attribute, on ? mark : "[        ]");
    if (!sample.empty()) Put_Text(67, row, attribute, sample);
}

}  // namespace

// The marker's background is the attribute's foreground colour without its bright bit: 0x1E is
// shown as 0x6F, marked High because bit 3 is set.
void High_Marker(int column, int row, std::uint8_t attribute, std::string_view sample) {
    editor_marker(column, row, static_cast<std::uint8_t>(((attribute & 0x07) << 4) | 0x0F),
                  attribute & 0x08, "[ High   ]", attribute, sample);
}

// The blink bit is masked out of the marker's own colour, so 0x9E is drawn as 0x1F and only the
// word tells of the blink.
void Blink_Marker(int column, int row, std::uint8_t attribute, std::string_view sample) {
    editor_marker(column, row, static_cast<std::uint8_t>((attribute & 0x70) | 0x0F),
                  attribute & 0x80, "[ Blink  ]", attribute, sample);
}

void Edit_Attribute(int column, int row, std::uint8_t& attribute, Colour_Mode mode,
                    std::int16_t& selector) {
    char value[3];
    std::snprintf(value, sizeof value, "%02x", attribute);
    Put_Text(4, 24, 0x07, value);
    Put_Text(column - 1, row, On_Background(Colour_Set.Normal), "->");
    // The pointed item begins just right of the pointer.
    Set_Focus(column + 1, row);
    std::int16_t key = Get_Key();
    // Turning the wheel into + or - here sends it through the same steps as the keys.
    if (key == Key_Mouse) key = editor_mouse(selector);
    switch (key) {
    case '+': editor_step(attribute, mode, 1); break;
    case '-': editor_step(attribute, mode, -1); break;
    case Key_Up:
        if (selector > 1) --selector;
        break;
    case Key_Down:
        // The bottom of either text column leads to the first background colour. Up merely
        // subtracts one, so from 7 it goes to 6 whichever column was left.
        if (selector == 3 || selector == 6) selector = 7;
        else if (selector < Editor_Last_Selector) ++selector;
        break;
    case Key_Right:
        if (selector <= 3) selector = static_cast<std::int16_t>(selector + 3);
        break;
    case Key_Left:
        if (selector >= 4 && selector <= 6) selector = static_cast<std::int16_t>(selector - 3);
        break;
    case Key_F1:
        Help_File("HUEPATCH.HLP", "Using HUEPATCH");
        // The Esc that closed the help must not end the editor too.
        Last_Key = Key_Enter;
        break;
    default: break;
    }
    // Erases the pointer at the position passed in, which is still the old item's even when
    // selector has moved.
    Put_Text(column - 1, row, On_Background(Colour_Set.Normal), "  ");
}

void Attribute_Editor(std::string_view file_name) {
    editor_draw(file_name);
    Mouse_Wanted mouse;
    std::int16_t selector = 1;
    do {
        editor_markers();
        // Looked up afresh each turn, because the call below may change selector.
        const Editor_Item& item = Editor_Items[selector - 1];
        Edit_Attribute(item.Column, item.Row, Colour_Set.*item.Attribute, item.Mode, selector);
    } while (Last_Key != Key_Esc);
}
