// The menu loader: the menu file's text taken apart into sections and lines.
#include "menu/menu_tree.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "menu/failure.h"
#include "menu/message_wait.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/read_line.h"
#include "screen/system.h"
#include "screen/text.h"

std::vector<Menu_Header> Menu_Tree;
std::vector<Menu_Item> Menu_Items;
std::string Menu_Text;

namespace {

struct Colour_Word {
    std::string_view Word;
    std::uint8_t Colour_Set_Record::*Attribute;
};

// The search order decides when a line holds several words.
constexpr std::array<Colour_Word, 8> Colour_Words = {{
    {"Black", &Colour_Set_Record::Black},
    {"Brown", &Colour_Set_Record::Brown},
    {"Blue", &Colour_Set_Record::Blue},
    {"Green", &Colour_Set_Record::Green},
    {"Red", &Colour_Set_Record::Red},
    {"Cyan", &Colour_Set_Record::Cyan},
    {"Magenta", &Colour_Set_Record::Magenta},
    {"White", &Colour_Set_Record::White},
}};

// The leading number as a 32-bit strtol reads it (blanks, sign, digits,
// clamped on overflow), then its low 16 bits.
std::int16_t menu_exit_code(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || (line[at] >= '\t' && line[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
    std::int64_t value = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
        value = value * 10 + (line[at] - '0');
        if (value > 0x80000000LL) value = 0x80000000LL;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// Texts keep their first 80 characters.
std::uint8_t menu_cut(std::size_t length) {
    return static_cast<std::uint8_t>(std::min(length, Menu_Text_Limit));
}

std::uint32_t menu_place(std::string_view part) {
    return static_cast<std::uint32_t>(part.data() - Menu_Text.data());
}

// Pre: line is a place in Menu_Text.
void menu_add_item(std::string_view line) {
    const std::size_t colon = line.find(':');
    // Lines before the first header and lines without ":" are not menu
    // lines; they are left out like comments.
    if (Menu_Tree.empty() || colon == std::string_view::npos) return;
    Menu_Item item{menu_place(line), 0, static_cast<std::uint8_t>(colon + 1),
                   menu_cut(line.size() - colon - 1), menu_exit_code(line)};
    if (item.Exit_Code == 0) item.Submenu_Length = menu_cut(colon);
    Menu_Items.push_back(item);
    ++Menu_Tree.back().Item_Count;
}

// At most this many lines, from the line ends and the long lines: the lines
// are allocated once (pages never touched cost nothing).
std::size_t menu_lines_at_most(std::string_view bytes) {
    std::size_t ends = 0;
    for (char c : bytes) ends += c == '\r' || c == '\n';
    return ends + bytes.size() / Menu_Line_Limit + 1;
}

}  // namespace

std::string Shown_Text(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return shown;
}

std::uint8_t Header_Colour(std::string_view line) {
    for (const Colour_Word& colour : Colour_Words)
        if (line.find(colour.Word) != std::string_view::npos) return Colour_Set.*colour.Attribute;
    Write_Stdout("No such color in " + Shown_Text(line) + ".");
    Wait_After_Message();
    Exit_After_Failure("no colour word (Black, Blue, Brown, Red, Green, Cyan, Magenta, White) in the section header " +
                       std::string(line));
}

void Load_Menu_Text(std::string text) {
    Clear_Menu();
    Menu_Text = std::move(text);
    Menu_Items.reserve(menu_lines_at_most(Menu_Text));
    Line_Stream stream{Menu_Text};
    for (;;) {
        std::size_t at = 0, length = 0;
        const bool more = Read_Line_Place(stream, Menu_Line_Limit, at, length);
        if (!more && length == 0) break;
        std::string_view line = std::string_view(Menu_Text).substr(at, length);
        // A NUL ends the line's text, as it would in a C buffer.
        line = line.substr(0, line.find('\0'));
        while (!line.empty() && Is_Blank(line.front())) line.remove_prefix(1);
        if (line.starts_with("@$")) {
            const std::uint8_t colour = Header_Colour(line);
            std::string_view name = line.substr(2);
            name = name.substr(0, name.find(':'));
            Menu_Tree.push_back({colour, menu_cut(name.size()), menu_place(name),
                                 static_cast<std::uint32_t>(Menu_Items.size()), 0});
        } else if (Has_Text(line)) {
            menu_add_item(line);
        }
        if (!more) break;
    }
}

void Clear_Menu() {
    Menu_Tree = {};
    Menu_Items = {};
    Menu_Text = {};
}

const Menu_Header* Find_Section(std::string_view name) {
    for (const Menu_Header& section : Menu_Tree)
        if (section.Name() == name) return &section;
    return nullptr;
}
