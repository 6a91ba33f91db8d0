// What reading a menu file finds wrong with it: the loader's own findings
// and those of the check of the whole tree, each at its place in the file.
#pragma once

#include <cstdint>

enum class Finding_Kind : std::uint8_t { Error, Warning, Note };

// Each mistake a menu file can hold; its kind is Mistake_Kind's.
enum class Menu_Mistake : std::uint8_t {
    No_Colour_Word,       // the run stops at load on the first
    Unknown_Submenu,      // choosing the line stops the run
    Before_First_Header,  // the line is left out
    No_Header,            // the run shows the backdrop and ends
    Odd_Exit_Status,      // the status is not the number written
    Submenu_By_Number,    // a number that reads as 0 names a submenu
    Long_Line,            // the rest is read as a line of its own
    Comment_With_Colon,   // becomes a menu line
    No_Colon,             // left out
    Unreached_Section,
    Second_Section,       // never found
    Empty_Section,
    Text_Cut,             // wider than the pick list
    Back_To_Parent,
    Not_Utf8,             // the file is read as code page 437
};

Finding_Kind Mistake_Kind(Menu_Mistake mistake);

// Places are in Menu_Text; Line and Column are as an editor shows them (a
// line cut at 127 characters keeps its number). Index is the line of
// Menu_Items a line's mistake is about, or the section (Menu_Tree) of a
// section's. Other: No_Colour_Word, 1 + the colour word it holds in
// another case (0: none); Unknown_Submenu, the nearest section (UINT32_MAX:
// none); Second_Section, the first of that name; Back_To_Parent, the section
// it opens; Odd_Exit_Status and Submenu_By_Number, the characters of the
// number; No_Header, 1 when the file has text; Text_Cut, 1 for a name.
struct Menu_Finding {
    std::uint32_t Line = 0;
    std::uint32_t Column = 0;
    Finding_Kind Kind = Finding_Kind::Error;
    Menu_Mistake Mistake = Menu_Mistake::No_Header;
    std::uint16_t Length = 0;   // of the trimmed line read at Piece
    std::uint32_t Piece = 0;    // the trimmed line (as read, at most 127 characters)
    std::uint32_t At = 0;       // where the column points
    std::uint32_t Index = 0;    // a section or a line of Menu_Items
    std::uint32_t Other = 0;
};
