// The loaded menu: its sections in file order, each with its lines. The
// menu file's text stays loaded for the run and every name and text is a
// place in it, so a line costs a dozen bytes however long the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "menu/menu_finding.h"

// Names and texts longer than this are cut when loaded.
constexpr std::size_t Menu_Text_Limit = 80;
// Far beyond any hand-written menu; a larger file is refused with a message
// rather than read into memory (by the run and the check alike).
constexpr std::size_t Menu_File_Cap = 4 * 1024 * 1024;
// Longest line the loader reads at once; the rest is read as a line of its own.
constexpr std::size_t Menu_Line_Limit = 127;
// The widest text a pick list shows: 80 columns less its frame.
constexpr std::size_t Menu_Shown_Limit = 78;

// The menu file's text (code page 437), as loaded.
extern std::string Menu_Text;

struct Menu_Item {
    std::uint32_t At;               // the line's first character in Menu_Text
    std::uint8_t Submenu_Length;    // the name before ":"; 0 for an option line
    std::uint8_t Text_Offset;       // from At to the text behind ":"
    std::uint8_t Text_Length;
    std::int16_t Exit_Code;         // 0 marks a submenu line

    // The section it opens; empty for an option line.
    std::string_view Submenu() const { return {Menu_Text.data() + At, Submenu_Length}; }
    // Shown in the list.
    std::string_view Text() const { return {Menu_Text.data() + At + Text_Offset, Text_Length}; }
};

// Every section's lines, in file order: a section's lines stand together.
extern std::vector<Menu_Item> Menu_Items;

struct Menu_Header {
    std::uint8_t Colour;            // window colour from the section's colour word
    std::uint8_t Name_Length;
    std::uint32_t Name_At;          // in Menu_Text
    std::uint32_t First_Item;       // in Menu_Items
    std::uint32_t Item_Count;

    std::string_view Name() const { return {Menu_Text.data() + Name_At, Name_Length}; }
    // 1-based line n is Items()[n - 1].
    std::span<const Menu_Item> Items() const { return {Menu_Items.data() + First_Item, Item_Count}; }
};

// The sections in file order; the first is the main menu (the root).
extern std::vector<Menu_Header> Menu_Tree;

// What the loader found; the check of the whole tree adds its own and sorts
// them all by place.
extern std::vector<Menu_Finding> Menu_Findings;

// Background attribute of the first colour word in the line; 0 when there
// is none (the loader reports it).
std::uint8_t Header_Colour(std::string_view line);

// Run: the load ends at the first header without a colour word, where the
// run stops, and keeps no other finding. Check: every line is read and
// every finding kept.
enum class Menu_Reading { Run, Check };
// Builds Menu_Tree from the menu file's text (code page 437), which it
// keeps as Menu_Text, and Menu_Findings from what it meets on the way.
// not_utf8_at: the first byte that is not UTF-8 in a file read byte for
// byte (Read_Text_File).
void Load_Menu_Text(std::string text, Menu_Reading reading = Menu_Reading::Run,
                    std::size_t not_utf8_at = std::string::npos);
// Forgets the loaded menu, its text and findings included.
void Clear_Menu();

// The finding that stops the run at load (a header without a colour word),
// or null; and what the run then writes: "No such color in ...".
const Menu_Finding* Menu_Load_Stop();
std::string Load_Stop_Message(const Menu_Finding& stop);
// Where a place in Menu_Text stands in the file, as an editor shows it:
// CR LF, CR and LF each end a line, as the loader reads them.
struct Menu_Place {
    std::uint32_t Line;
    std::uint32_t Column;
};
Menu_Place Menu_Place_Of(std::uint32_t at);
// The line of the menu file that a menu line was read from.
std::uint32_t Menu_Item_Line(const Menu_Item& item);
// The first section of that name, or null.
const Menu_Header* Find_Section(std::string_view name);
// Bytes from a file or the command line, safe to print: control codes
// become "?", so they cannot act on the terminal.
std::string Shown_Text(std::string_view text);
