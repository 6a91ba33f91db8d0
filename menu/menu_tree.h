// The loaded menu: its sections in file order, each with its lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Names and texts longer than this are cut when loaded.
constexpr std::size_t Menu_Text_Limit = 80;
// Longest line the loader reads at once; the rest is read as a line of its own.
constexpr std::size_t Menu_Line_Limit = 127;

struct Menu_Item {
    std::string Submenu;      // the section it opens; empty for an option line
    std::string Text;         // shown in the list
    std::int16_t Exit_Code;   // 0 marks a submenu line
};

struct Menu_Header {
    std::uint8_t Colour;      // window colour from the section's colour word
    std::string Name;
    std::vector<Menu_Item> Items;   // 1-based line n is Items[n - 1]
};

// The sections in file order; the first is the main menu (the root).
extern std::vector<Menu_Header> Menu_Tree;

// Background attribute of the first colour word in the line; when there is
// none the user is told and the program ends with status 0.
std::uint8_t Header_Colour(std::string_view line);
// Builds Menu_Tree from the menu file's bytes.
void Load_Menu(std::string_view bytes);
// The first section of that name, or null.
const Menu_Header* Find_Section(std::string_view name);
// Bytes from a file or the command line, safe to print: control codes
// become "?", so they cannot act on the terminal.
std::string Shown_Text(std::string_view text);
