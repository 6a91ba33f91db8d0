/*
 * Finds the mistakes that show only when the menu is seen as a whole, and puts findings into
 * words. Check_Menu_Tree runs three passes over a shared Check_Tree: names are resolved to
 * sections, the sections are walked from the main one, and the result is searched for unreached,
 * empty and looping ones. Findings join those already in Menu_Findings, and the list is then put
 * in file order. They hold offsets and indexes, not text, so Append_Menu_Finding_Text needs the
 * menu still loaded.
 */
#include "menu/menu_check.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "menu/menu_tree.h"
#include "screen/text.h"

namespace {

// Zero cannot stand for "none", since it is the index of the main section.
constexpr std::uint32_t No_Section = UINT32_MAX;

// The tree as submenu lines link it: each section opened from the main one
// through the first line that reaches it.
struct Check_Tree {
    // The keys are views, so the names behind them must stay in place while the tree is in use.
    std::unordered_map<std::string_view, std::uint32_t> First;   // a name's first section
    // Option lines and lines naming an unknown section keep No_Section.
    std::vector<std::uint32_t> Target;   // per line of Menu_Items: the section it opens
    std::vector<std::uint32_t> Parent;   // per section; No_Section when not reached
    std::vector<std::uint32_t> Enter, Leave;   // walk order, to tell a section above another
};

std::string_view check_trim_end(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    return name;
}

bool check_same_folded(std::string_view a, std::string_view b) {
    // With equal lengths, a match at position 1 covers the whole text; two empty texts are settled
    // without a search.
    return a.size() == b.size() && (a.empty() || Find_Text(a, b, 1) == 1);
}

// Edits from a to b, or 3 when there are more than 2.
int check_distance(std::string_view a, std::string_view b) {
    // Each edit changes the length by at most one, so a difference above 2 already needs more than
    // 2 edits.
    if (a.size() > b.size() + 2 || b.size() > a.size() + 2) return 3;
    // One row of the edit-distance table is kept: row[j] is the number of edits from the part of a
    // read so far to the first j characters of b. From "ab" to "b" the row goes 0 1, then 1 1,
    // then 2 1, and the answer is 1.
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which the loop has overwritten by the time it
        // is needed.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        int least = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
            least = std::min(least, row[j]);
        }
        // The least value of a row never falls in a later row, so the result can no longer come
        // back to 2.
        if (least > 2) return 3;
    }
    return std::min(row[b.size()], 3);
}

// The section a mistyped name most likely meant: one that differs only in
// case or trailing blanks, else the first within two edits; No_Section.
std::uint32_t check_nearest(std::string_view name) {
    std::uint32_t near = No_Section;
    int best = 3;
    for (std::uint32_t i = 0; i < Menu_Tree.size(); ++i) {
        const std::string_view other = Menu_Tree[i].Name();
        // Such a match wins at once, even over a section found earlier by edits: "setup " finds
        // "Setup".
        if (check_same_folded(check_trim_end(other), check_trim_end(name))) return i;
        const int distance = check_distance(name, other);
        // Starting best at 3 shuts out the "too many" answer. A distance of 1 replaces an earlier
        // 2, while equal distances keep the earlier section.
        if (distance >= 1 && distance < best) best = distance, near = i;
    }
    return near;
}

// The meaning of other depends on the mistake: the first section of the name, the suggested
// section, the section led back to, or whether the file has text.
void check_add(Menu_Mistake mistake, std::uint32_t at, std::uint32_t index, std::uint32_t other = 0) {
    Menu_Finding finding;
    finding.Kind = Mistake_Kind(mistake);
    finding.Mistake = mistake;
    finding.Piece = at;
    finding.At = at;
    finding.Index = index;
    finding.Other = other;
    const Menu_Place place = Menu_Place_Of(at);
    finding.Line = place.Line;
    finding.Column = place.Column;
    Menu_Findings.push_back(finding);
}

// All findings about a section as a whole use this place, so several on one section tie when
// sorted and keep the order they were added in.
std::uint32_t check_header_at(const Menu_Header& section) { return section.Name_At - 2; }

// Sections by name, second ones told; every submenu line resolved as the
// run resolves it (the first section of that name), unknown ones told.
void check_names(Check_Tree& tree) {
    for (std::uint32_t i = 0; i < Menu_Tree.size(); ++i) {
        // emplace leaves an existing entry alone, so the first section keeps the name and first
        // points to it.
        const auto [first, fresh] = tree.First.emplace(Menu_Tree[i].Name(), i);
        if (!fresh) check_add(Menu_Mistake::Second_Section, check_header_at(Menu_Tree[i]), i, first->second);
    }
    std::unordered_map<std::string_view, std::uint32_t> nearest;
    tree.Target.assign(Menu_Items.size(), No_Section);
    for (std::uint32_t i = 0; i < Menu_Items.size(); ++i) {
        const Menu_Item& item = Menu_Items[i];
        // An exit code of 0 marks a submenu line; other lines open no section.
        if (item.Exit_Code != 0) continue;
        const auto found = tree.First.find(item.Submenu());
        if (found != tree.First.end()) {
            tree.Target[i] = found->second;
            continue;
        }
        // The search compares a name with the whole tree, so its answer is kept for further lines
        // with the same wrong name, including the answer that nothing is near.
        auto [near, fresh] = nearest.emplace(item.Submenu(), No_Section);
        if (fresh) near->second = check_nearest(item.Submenu());
        check_add(Menu_Mistake::Unknown_Submenu, item.At, i, near->second);
    }
}

// From the main section through the submenu lines; then the walk order of
// that tree, so that "above" is two comparisons.
void check_reach(Check_Tree& tree) {
    // Needs Target filled in and at least one section. The queue makes this a breadth-first walk,
    // so each reached section hangs at its least depth below the main one.
    const auto sections = static_cast<std::uint32_t>(Menu_Tree.size());
    tree.Parent.assign(sections, No_Section);
    std::vector<std::vector<std::uint32_t>> children(sections);
    std::deque<std::uint32_t> open = {0};
    // The main section is its own parent, which marks it as reached and keeps a line leading back
    // to it from making it a child.
    tree.Parent[0] = 0;
    while (!open.empty()) {
        const std::uint32_t at = open.front();
        open.pop_front();
        const Menu_Header& section = Menu_Tree[at];
        for (std::uint32_t i = section.First_Item; i < section.First_Item + section.Item_Count; ++i) {
            const std::uint32_t target = tree.Target[i];
            // Only the first line to reach a section links it, so the result is a tree and the
            // walk ends even when menus lead in circles.
            if (target == No_Section || tree.Parent[target] != No_Section) continue;
            tree.Parent[target] = at;
            children[at].push_back(target);
            open.push_back(target);
        }
    }
    tree.Enter.assign(sections, 0);
    tree.Leave.assign(sections, 0);
    std::uint32_t clock = 0;
    // The path is kept here and not in recursive calls, so deeply nested menus do not use up the
    // call stack. Each entry is a section and the place of its next child.
    std::vector<std::pair<std::uint32_t, std::size_t>> path = {{0, 0}};
    tree.Enter[0] = clock++;
    while (!path.empty()) {
        auto& [at, next] = path.back();
        if (next < children[at].size()) {
            const std::uint32_t child = children[at][next++];
            tree.Enter[child] = clock++;
            // This may move the vector and leave at and next dangling, so both are used before it
            // and not after.
            path.emplace_back(child, 0);
        } else {
            // Entering and leaving share one clock. For main, its child 1 and that one's child 2,
            // Enter is 0, 1, 2 and Leave is 5, 4, 3: a section's span encloses the spans below it.
            tree.Leave[at] = clock++;
            path.pop_back();
        }
    }
}

// Sections nothing opens, sections without lines, lines that lead back up.
void check_sections(const Check_Tree& tree) {
    for (std::uint32_t s = 0; s < Menu_Tree.size(); ++s) {
        const Menu_Header& section = Menu_Tree[s];
        // A second section of a name cannot be opened by that name and was told in check_names, so
        // it is not told again as unreached.
        const bool second = tree.First.at(section.Name()) != s;
        if (tree.Parent[s] == No_Section && !second) check_add(Menu_Mistake::Unreached_Section, check_header_at(section), s);
        if (section.Item_Count == 0) check_add(Menu_Mistake::Empty_Section, check_header_at(section), s);
        // Unreached sections still have 0 for Enter and Leave, which would pass the test below as
        // lying under the main section.
        if (tree.Parent[s] == No_Section) continue;
        for (std::uint32_t i = section.First_Item; i < section.First_Item + section.Item_Count; ++i) {
            const std::uint32_t target = tree.Target[i];
            if (target == No_Section) continue;
            // True when the target's span encloses this one's, and for a line that opens its own
            // section. With spans 1 to 4 and 2 to 3, the inner section leads back to the outer;
            // siblings at 1 to 2 and 3 to 4 fail the second half.
            if (tree.Enter[target] <= tree.Enter[s] && tree.Leave[s] <= tree.Leave[target])
                check_add(Menu_Mistake::Back_To_Parent, Menu_Items[i].At, i, target);
        }
    }
}

std::string check_quoted(std::string_view text) { return "\"" + Shown_Text(text) + "\""; }

std::string check_section_name(std::uint32_t index) { return check_quoted(Menu_Tree[index].Name()); }

// The first characters of a text, for a finding that shows where it starts.
std::string check_start(std::string_view text) {
    constexpr std::size_t shown = 20;
    // Position 21 counts the opening quote, so the dots land just before the closing one, provided
    // Shown_Text keeps the length.
    return text.size() > shown ? check_quoted(text.substr(0, shown)).insert(shown + 1, "...") : check_quoted(text);
}

// The number as the line writes it.
std::string check_number(const Menu_Finding& f) {
    // For the number findings, Piece is where the number starts and Other is its length.
    return Shown_Text(std::string_view(Menu_Text).substr(f.Piece, f.Other));
}

std::string check_number_status(const Menu_Finding& f) {
    // An exit status carries 8 bits: 300 ends as 44, and 256 as 0.
    const int status = Menu_Items[f.Index].Exit_Code & 0xFF;
    std::string text = "option number " + check_number(f) + " ends zorbel with status " + std::to_string(status);
    if (status == 0) return text + ", as Esc does, but leaves a history file";
    return text + " (its low 8 bits)";
}

std::string check_comment(const Menu_Finding& f) {
    const Menu_Item& item = Menu_Items[f.Index];
    const std::string what = item.Exit_Code == 0 ? "a submenu line named " + check_quoted(item.Submenu())
                                                 : "option line " + std::to_string(item.Exit_Code & 0xFF);
    return "line looks like a comment but holds \":\", so zorbel shows it as " + what;
}

std::string check_not_utf8(const Menu_Finding& f) {
    static const char hex[] = "0123456789ABCDEF";
    // Taken as unsigned, so that a byte above 127 does not give a negative index: 0xE9 picks
    // places 14 and 9.
    const auto byte = static_cast<std::uint8_t>(Menu_Text[f.At]);
    return std::string("byte 0x") + hex[byte >> 4] + hex[byte & 15] +
           " is not UTF-8: the whole file is read as code page 437, where it is \"" + Menu_Text[f.At] + "\"";
}

std::string check_colour(const Menu_Finding& f) {
    constexpr std::string_view words[] = {"Black", "Brown", "Blue", "Green", "Red", "Cyan", "Magenta", "White"};
    const std::string stop = "zorbel stops at load with \"" + Load_Stop_Message(f) + "\"";
    // Other is 0 when there is no near colour word, else the word's place counted from 1: 3 is
    // Blue.
    if (f.Other == 0)
        return "section header without a colour word (Black, Brown, Blue, Green, Red, Cyan, Magenta, White): " + stop;
    const std::string_view word = words[f.Other - 1];
    // The mistyped word differs only in case, so the right word's length cuts it out of the text.
    return Shown_Text(std::string_view(Menu_Text).substr(f.At, word.size())) +
           ": colour words are case significant; did you mean " + std::string(word) + "? " + stop;
}

}  // namespace

void Check_Menu_Tree() {
    if (Menu_Tree.empty()) {
        // Handled apart because the walk starts at section 0, which must exist.
        check_add(Menu_Mistake::No_Header, 0, 0, Has_Text(Menu_Text) ? 1 : 0);
    } else {
        // At most one finding a line and three a section: grown once.
        Menu_Findings.reserve(Menu_Findings.size() + Menu_Items.size() + 3 * Menu_Tree.size());
        // The order is fixed: check_reach follows the targets set by check_names, and
        // check_sections reads what both left.
        Check_Tree tree;
        check_names(tree);
        check_reach(tree);
        check_sections(tree);
    }
    const auto by_place = [](const Menu_Finding& a, const Menu_Finding& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
    };
    // Findings often come in order already, and then the sort is spared. It has to be stable so
    // that findings at one place keep their order.
    if (!std::is_sorted(Menu_Findings.begin(), Menu_Findings.end(), by_place))
        std::stable_sort(Menu_Findings.begin(), Menu_Findings.end(), by_place);
}

// Pre: out ends where the text of name goes.
void check_append_shown(std::string& out, std::string_view text) {
    // Only the part added here is altered. Control characters become "?", so a name cannot break
    // the line; bytes above 127 stay for the caller to convert.
    const std::size_t at = out.size();
    out.append(text);
    for (std::size_t i = at; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) < 32 || out[i] == 127) out[i] = '?';
}

// Adds to out without clearing it, and leaves menu text in code page 437 for the caller to
// convert.
void Append_Menu_Finding_Text(std::string& out, const Menu_Finding& f) {
    // substr throws when Piece lies past the end of the text; the finding for an empty file has
    // Piece 0, which is still allowed.
    const std::string_view piece = std::string_view(Menu_Text).substr(f.Piece, f.Length);
    switch (f.Mistake) {
    case Menu_Mistake::No_Colour_Word: out += check_colour(f); return;
    case Menu_Mistake::Unknown_Submenu: {
        // A file may hold millions of these: no text is built on the way.
        const std::string_view name = Menu_Items[f.Index].Submenu();
        out.append("submenu line names no section \"");
        check_append_shown(out, name);
        out.append("\"");
        if (f.Other != No_Section) out.append(" (did you mean ").append(check_section_name(f.Other)).append("?)");
        out.append(": zorbel stops when it is chosen");
        return;
    }
    case Menu_Mistake::Before_First_Header: out += "line before the first section header: zorbel leaves it out"; return;
    case Menu_Mistake::No_Header:
        out.append(f.Other ? "no section header" : "empty file").append(": zorbel shows the backdrop and ends at once");
        return;
    case Menu_Mistake::Odd_Exit_Status: out += check_number_status(f); return;
    case Menu_Mistake::Submenu_By_Number:
        // For example, 65536 has all its low 16 bits clear and so makes a submenu line.
        out += "number " + check_number(f) + " reads as 0 (its low 16 bits), so this is a submenu line named " +
               check_quoted(Menu_Items[f.Index].Submenu()) + ", not an option line";
        return;
    case Menu_Mistake::Long_Line:
        out += "line longer than 127 characters: from here, " + check_start(piece) + " is read as a line of its own";
        return;
    case Menu_Mistake::Comment_With_Colon: out += check_comment(f); return;
    case Menu_Mistake::No_Colon: out += "line without \":\": zorbel leaves it out"; return;
    case Menu_Mistake::Unreached_Section:
        out += "section " + check_section_name(f.Index) + " is opened by no submenu line reached from the main section";
        return;
    case Menu_Mistake::Second_Section:
        out += "second section named " + check_section_name(f.Index) + ": submenu lines open the first, on line " +
               std::to_string(Menu_Place_Of(check_header_at(Menu_Tree[f.Other])).Line);
        return;
    case Menu_Mistake::Empty_Section:
        out += "section " + check_section_name(f.Index) + " has no lines: zorbel shows an empty list";
        return;
    case Menu_Mistake::Text_Cut:
        // At is the cut, and the piece ends at Piece + Length. With Piece 100, Length 90 and At
        // 140, 50 characters are left over, of which check_start shows 20.
        out += std::string(f.Other ? "section name" : "text") + " wider than the list: it is cut here, before " +
               check_start(std::string_view(Menu_Text).substr(f.At, f.Piece + f.Length - f.At));
        return;
    case Menu_Mistake::Back_To_Parent:
        out += "submenu line leads back to " + check_section_name(f.Other) +
               ", a section above it: each choice opens one more level, and Esc goes back one";
        return;
    case Menu_Mistake::Not_Utf8: out += check_not_utf8(f); return;
    }
}
