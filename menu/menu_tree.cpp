// The menu loader: the menu file's text taken apart into sections and lines.
#include "menu/menu_tree.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "screen/colours.h"
#include "screen/read_line.h"
#include "screen/text.h"

std::vector<Menu_Header> Menu_Tree;
std::vector<Menu_Item> Menu_Items;
std::string Menu_Text;
std::vector<Menu_Finding> Menu_Findings;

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

// How the menu is read, and the start of each line of Menu_Text, counted
// once when a place is asked for.
struct Menu_Lines {
    Menu_Reading Reading = Menu_Reading::Run;
    std::vector<std::uint32_t> Starts;
    bool Counted = false;
    std::size_t Last = 1;   // the line of the last place asked for
};

Menu_Lines g_menu_lines;

const Colour_Word* menu_colour_word(std::string_view line) {
    for (const Colour_Word& colour : Colour_Words)
        if (line.find(colour.Word) != std::string_view::npos) return &colour;
    return nullptr;
}

// The first colour word, in search order, that the line holds in another
// case: its place and index, or npos.
std::size_t menu_folded_colour(std::string_view line, std::uint32_t& index) {
    for (std::uint32_t i = 0; i < Colour_Words.size(); ++i)
        if (const int position = Find_Text(Colour_Words[i].Word, line, 1)) {
            index = i;
            return static_cast<std::size_t>(position - 1);
        }
    return std::string_view::npos;
}

// The leading number as a 32-bit strtol reads it (blanks, sign, digits,
// clamped on overflow); written: its characters, 0 when it has no digit.
std::int32_t menu_number(std::string_view line, std::size_t& written) {
    std::size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || (line[at] >= '\t' && line[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
    std::int64_t value = 0;
    const std::size_t digits = at;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
        value = value * 10 + (line[at] - '0');
        if (value > 0x80000000LL) value = 0x80000000LL;
    }
    written = at > digits ? at : 0;
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return static_cast<std::int32_t>(value);
}

// Its low 16 bits are the exit code.
std::int16_t menu_exit_code(std::int32_t number) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(number) & 0xFFFF));
}

// Texts keep their first 80 characters.
std::uint8_t menu_cut(std::size_t length) {
    return static_cast<std::uint8_t>(std::min(length, Menu_Text_Limit));
}

std::uint32_t menu_place(std::string_view part) {
    return static_cast<std::uint32_t>(part.data() - Menu_Text.data());
}

// A line a writer meant as a comment: "#", ";", "//" or the word REM.
bool menu_looks_like_comment(std::string_view line) {
    if (line.starts_with('#') || line.starts_with(';') || line.starts_with("//")) return true;
    return Find_Text("REM", line.substr(0, 3), 1) == 1 &&
           (line.size() == 3 || Is_Blank(line[3]) || line[3] == ':');
}

// Pre: line and at are places in Menu_Text.
void menu_find(Menu_Mistake mistake, std::string_view line, std::size_t at, std::uint32_t index = 0,
               std::uint32_t other = 0) {
    // The run keeps only what it acts on: a file of a million odd lines
    // costs it no memory.
    if (g_menu_lines.Reading == Menu_Reading::Run && mistake != Menu_Mistake::No_Colour_Word) return;
    Menu_Finding finding;
    finding.Kind = Mistake_Kind(mistake);
    finding.Mistake = mistake;
    finding.Length = static_cast<std::uint16_t>(line.size());
    finding.Piece = menu_place(line);
    finding.At = static_cast<std::uint32_t>(at);
    finding.Index = index;
    finding.Other = other;
    Menu_Findings.push_back(finding);
}

// Pre: line is a trimmed line of Menu_Text that starts with "@$". False
// when it holds no colour word.
bool menu_add_header(std::string_view line) {
    const Colour_Word* colour = menu_colour_word(line);
    if (!colour) {
        std::uint32_t word = 0;
        const std::size_t folded = menu_folded_colour(line, word);
        if (folded == std::string_view::npos)
            menu_find(Menu_Mistake::No_Colour_Word, line, menu_place(line));
        else
            menu_find(Menu_Mistake::No_Colour_Word, line, menu_place(line) + folded, 0, word + 1);
    }
    std::string_view name = line.substr(2);
    name = name.substr(0, name.find(':'));
    if (name.size() > Menu_Shown_Limit)
        menu_find(Menu_Mistake::Text_Cut, line, menu_place(name) + Menu_Shown_Limit,
                  static_cast<std::uint32_t>(Menu_Tree.size()), 1);
    Menu_Tree.push_back({colour ? Colour_Set.*colour->Attribute : std::uint8_t{0}, menu_cut(name.size()),
                         menu_place(name), static_cast<std::uint32_t>(Menu_Items.size()), 0});
    return colour != nullptr;
}

// Pre: line is a trimmed line of Menu_Text with text in it.
void menu_add_item(std::string_view line) {
    const std::size_t colon = line.find(':');
    // Lines before the first header and lines without ":" are not menu
    // lines; they are left out like comments. One that looks like a
    // comment and is one is no mistake.
    if (colon == std::string_view::npos) {
        if (!menu_looks_like_comment(line)) menu_find(Menu_Mistake::No_Colon, line, menu_place(line));
        return;
    }
    if (Menu_Tree.empty()) return menu_find(Menu_Mistake::Before_First_Header, line, menu_place(line));
    std::size_t written = 0;
    const std::int32_t number = menu_number(line, written);
    Menu_Item item{menu_place(line), 0, static_cast<std::uint8_t>(colon + 1),
                   menu_cut(line.size() - colon - 1), menu_exit_code(number)};
    if (item.Exit_Code == 0) item.Submenu_Length = menu_cut(colon);
    const auto index = static_cast<std::uint32_t>(Menu_Items.size());
    if (menu_looks_like_comment(line)) menu_find(Menu_Mistake::Comment_With_Colon, line, menu_place(line), index);
    const auto number_length = static_cast<std::uint32_t>(written);
    if (written > 0 && item.Exit_Code == 0)
        menu_find(Menu_Mistake::Submenu_By_Number, line, menu_place(line), index, number_length);
    else if (written > 0 && (number < 1 || number > 255))
        menu_find(Menu_Mistake::Odd_Exit_Status, line, menu_place(line), index, number_length);
    if (line.size() - colon - 1 > Menu_Shown_Limit)
        menu_find(Menu_Mistake::Text_Cut, line, menu_place(line) + colon + 1 + Menu_Shown_Limit, index);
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

const std::vector<std::uint32_t>& menu_line_starts() {
    if (!g_menu_lines.Counted) {
        // The loader's own line reader, with no limit: one call, one line.
        Line_Stream stream{Menu_Text};
        for (;;) {
            std::size_t at = 0, length = 0;
            const bool more = Read_Line_Place(stream, SIZE_MAX, at, length);
            g_menu_lines.Starts.push_back(static_cast<std::uint32_t>(at));
            if (!more) break;
        }
        g_menu_lines.Counted = true;
    }
    return g_menu_lines.Starts;
}

}  // namespace

std::string Shown_Text(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    return shown;
}

std::uint8_t Header_Colour(std::string_view line) {
    const Colour_Word* colour = menu_colour_word(line);
    return colour ? Colour_Set.*colour->Attribute : 0;
}

void Load_Menu_Text(std::string text, Menu_Reading reading, std::size_t not_utf8_at) {
    Clear_Menu();
    g_menu_lines.Reading = reading;
    Menu_Text = std::move(text);
    Menu_Items.reserve(menu_lines_at_most(Menu_Text));
    if (not_utf8_at < Menu_Text.size())
        menu_find(Menu_Mistake::Not_Utf8, std::string_view(Menu_Text).substr(not_utf8_at, 1), not_utf8_at);
    Line_Stream stream{Menu_Text};
    bool continued = false;   // the line goes on from the last read
    bool told_long = false;
    for (;;) {
        std::size_t at = 0, length = 0;
        const bool more = Read_Line_Place(stream, Menu_Line_Limit, at, length);
        if (!more && length == 0) break;
        std::string_view line = std::string_view(Menu_Text).substr(at, length);
        if (!continued) told_long = false;
        if (continued && !told_long && length > 0) {
            menu_find(Menu_Mistake::Long_Line, line, at);
            told_long = true;
        }
        continued = more && stream.Position == at + length;
        // A NUL ends the line's text, as it would in a C buffer.
        line = line.substr(0, line.find('\0'));
        while (!line.empty() && Is_Blank(line.front())) line.remove_prefix(1);
        if (line.starts_with("@$")) {
            if (!menu_add_header(line) && reading == Menu_Reading::Run) break;
        } else if (Has_Text(line)) {
            menu_add_item(line);
        }
        if (!more) break;
    }
    for (Menu_Finding& finding : Menu_Findings) {
        const Menu_Place place = Menu_Place_Of(finding.At);
        finding.Line = place.Line;
        finding.Column = place.Column;
    }
}

void Clear_Menu() {
    Menu_Tree = {};
    Menu_Items = {};
    Menu_Text = {};
    Menu_Findings = {};
    g_menu_lines = {};
}

const Menu_Header* Find_Section(std::string_view name) {
    for (const Menu_Header& section : Menu_Tree)
        if (section.Name() == name) return &section;
    return nullptr;
}

const Menu_Finding* Menu_Load_Stop() {
    for (const Menu_Finding& finding : Menu_Findings)
        if (finding.Mistake == Menu_Mistake::No_Colour_Word) return &finding;
    return nullptr;
}

std::string Load_Stop_Message(const Menu_Finding& stop) {
    return "No such color in " + Shown_Text(std::string_view(Menu_Text).substr(stop.Piece, stop.Length)) + ".";
}

Menu_Place Menu_Place_Of(std::uint32_t at) {
    const std::vector<std::uint32_t>& starts = menu_line_starts();
    // Places are mostly asked for in file order: the line of the last
    // answer, or the next, is looked at first.
    std::size_t& line = g_menu_lines.Last;
    const auto holds = [&](std::size_t n) { return starts[n - 1] <= at && (n == starts.size() || at < starts[n]); };
    if (!holds(line)) {
        if (line < starts.size() && holds(line + 1))
            ++line;
        else
            line = static_cast<std::size_t>(std::upper_bound(starts.begin() + 1, starts.end(), at) - starts.begin());
    }
    return {static_cast<std::uint32_t>(line), at - starts[line - 1] + 1};
}

std::uint32_t Menu_Item_Line(const Menu_Item& item) { return Menu_Place_Of(item.At).Line; }

Finding_Kind Mistake_Kind(Menu_Mistake mistake) {
    switch (mistake) {
    case Menu_Mistake::No_Colour_Word:
    case Menu_Mistake::Unknown_Submenu:
    case Menu_Mistake::Before_First_Header:
    case Menu_Mistake::No_Header: return Finding_Kind::Error;
    case Menu_Mistake::Back_To_Parent:
    case Menu_Mistake::Not_Utf8: return Finding_Kind::Note;
    default: return Finding_Kind::Warning;
    }
}
