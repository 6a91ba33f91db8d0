/*
 * Splits the bytes of a menu file into Menu_Tree, where each section holds the lines read below
 * its header. Load_Menu takes one line at a time: a line that starts with "@$" opens a section,
 * and other text goes to menu_add_item, which appends to the section opened last. Find_Section
 * searches the same list, so a pointer it gave out is dead after the next load. A header without a
 * colour word ends the program in the middle of loading.
 */
#include <array>
#include <cstdint>
#include <string>

#include "menu/menu_tree.h"
#include "menu/zorbel.h"
#include "menu/read_line.h"
#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/system.h"
#include "screen/text.h"

std::vector<Menu_Header> Menu_Tree;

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
        // Clamping at every digit keeps the 64-bit value from overflowing, however many digits
        // follow.
        if (value > 0x80000000LL) value = 0x80000000LL;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    // The low 16 bits can change the meaning: 40000 becomes -25536, and 65536 becomes 0, the same
    // as a line without a number.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// Section names and submenu names take the same cut, so overlong names still match on their first
// 80 characters.
std::string menu_cut(std::string_view text) {
    return std::string(text.substr(0, Menu_Text_Limit));
}

void menu_add_item(std::string_view line) {
    const std::size_t colon = line.find(':');
    // Lines before the first header and lines without ":" are not menu
    // lines; they are left out like comments.
    if (Menu_Tree.empty() || colon == std::string_view::npos) return;
    Menu_Item item{{}, menu_cut(line.substr(colon + 1)), menu_exit_code(line)};
    // "Tools:Disk" reads as 0, so "Tools" names the submenu; "3:Edit" has code 3 and leaves
    // Submenu empty.
    if (item.Exit_Code == 0) item.Submenu = menu_cut(line.substr(0, colon));
    Menu_Tree.back().Items.push_back(std::move(item));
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
    Exit_Program(0);
}

void Load_Menu(std::string_view bytes) {
    Menu_Tree.clear();
    Line_Stream stream{bytes};
    std::string line;
    for (;;) {
        const bool more = Read_Line(stream, line, Menu_Line_Limit);
        // A last line without a line end also gives false, but it still holds text and must be
        // handled before the loop ends.
        if (!more && line.empty()) break;
        // A NUL ends the line's text, as it would in a C buffer.
        if (const std::size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
        Trim_Left(line);
        if (line.starts_with("@$")) {
            const std::uint8_t colour = Header_Colour(line);
            std::string_view name = std::string_view(line).substr(2);
            name = name.substr(0, name.find(':'));
            Menu_Tree.push_back({colour, menu_cut(name), {}});
        } else if (Has_Text(line)) {
            menu_add_item(line);
        }
        if (!more) break;
    }
}

const Menu_Header* Find_Section(std::string_view name) {
    for (const Menu_Header& section : Menu_Tree)
        if (section.Name == name) return &section;
    return nullptr;
}
