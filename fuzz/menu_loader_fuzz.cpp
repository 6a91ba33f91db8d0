// The menu loader: any bytes as a menu file, read as the program reads it
// (code page 437 or UTF-8) and loaded. The text decoding keeps to UTF-8's
// own rules, and every well-formed header names a section that is found.
// The check of the same file agrees with a scripted run of it: the run
// stops at load exactly when the check reports a header without a colour
// word, and choosing a line of the main menu ends with "Error - unable to
// find submenu" exactly when the check calls that line unresolved.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "menu/history.h"
#include "menu/menu_check.h"
#include "menu/menu_tree.h"
#include "menu/zorbel.h"
#include "screen/system.h"

namespace {

constexpr std::size_t Loader_File_Cap = 4 * 1024 * 1024;

// Code points of well-formed UTF-8 (RFC 3629), or -1 when it is not.
long loader_utf8_points(std::string_view bytes) {
    long points = 0;
    for (std::size_t at = 0; at < bytes.size(); ++points) {
        const auto lead = static_cast<std::uint8_t>(bytes[at]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || at + length > bytes.size()) return -1;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<std::uint8_t>(bytes[at + i]);
            if ((next & 0xC0) != 0x80) return -1;
            point = point << 6 | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return -1;
        at += length;
    }
    return points;
}

void loader_check_decoding(std::string_view file, const std::string& text) {
    const bool bom = file.starts_with("\xEF\xBB\xBF");
    const long points = loader_utf8_points(file);
    const bool foreign = bom || std::any_of(file.begin(), file.end(), [](char c) {
        return static_cast<std::uint8_t>(c) >= 0x80;
    });
    if (points < 0 || !foreign) {
        FUZZ_CHECK(text == file, "a file that is not UTF-8 text is read byte for byte");
        return;
    }
    FUZZ_CHECK(static_cast<long>(text.size()) == points - (bom ? 1 : 0),
               "UTF-8 text becomes one byte a character, without its byte-order mark");
    // ASCII keeps its place among the characters.
    std::size_t out = 0;
    for (std::size_t at = bom ? 3 : 0; at < file.size(); ++out) {
        const auto lead = static_cast<std::uint8_t>(file[at]);
        if (lead < 0x80) FUZZ_CHECK(text[out] == file[at], "ASCII stays itself in UTF-8 text");
        at += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
}

constexpr std::string_view Loader_Colour_Words[] = {"Black", "Brown", "Blue", "Green",
                                                    "Red",   "Cyan",  "Magenta", "White"};

// Each short header line with a colour word: its section is found by name.
void loader_check_sections(std::string_view text) {
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // A Ctrl-Z that ends the file is no part of the last line (a line
        // that fills the limit keeps it: the reader cut it before).
        if (end == text.size() && line.size() < Menu_Line_Limit && line.ends_with('\x1a')) line.remove_suffix(1);
        if (line.size() > Menu_Line_Limit || line.find('\0') != std::string_view::npos) continue;
        while (!line.empty() && static_cast<std::uint8_t>(line.front()) <= 32) line.remove_prefix(1);
        if (!line.starts_with("@$")) continue;
        bool coloured = false;
        for (std::string_view word : Loader_Colour_Words) coloured |= line.find(word) != std::string_view::npos;
        FUZZ_CHECK(coloured, "a header without a colour word ends the load");
        std::string_view name = line.substr(2);
        name = name.substr(0, name.find(':')).substr(0, Menu_Text_Limit);
        FUZZ_CHECK(Find_Section(name) != nullptr, "every header's section is found by its name");
    }
}

// Lines of the main menu chosen in scripted runs, at most.
constexpr std::size_t Loader_Lines_Chosen = 12;

// The scripted run of menu.mnu, down to line `line` of the main menu and
// Enter on it (no key at all for line 0); what it wrote to standard output.
std::string loader_run_to(std::size_t line) {
    pc::scripted::start({.own_directory = false});
    // A line chosen before leaves its path, which this run would replay.
    Delete_File_Quietly(History_File_Name);
    for (std::size_t i = 1; i < line; ++i) pc::scripted::push_key(Key_Down);
    if (line > 0) pc::scripted::push_key(Key_Enter);
    const int status = pc::scripted::run_main(Zorbel_Main, "zorbel", {"menu.mnu"});
    FUZZ_CHECK(status == 0 || line > 0, "a run without keys ends with status 0");
    return pc::scripted::captured_stdout();
}

void loader_check_against_run(const std::string& text, std::size_t not_utf8_at) {
    Load_Menu_Text(text, Menu_Reading::Check, not_utf8_at);
    Check_Menu_Tree();
    const Menu_Finding* stop = Menu_Load_Stop();
    const std::string stop_message = stop ? Load_Stop_Message(*stop) : "";
    std::vector<bool> unresolved(Menu_Items.size());
    for (const Menu_Finding& finding : Menu_Findings)
        if (finding.Mistake == Menu_Mistake::Unknown_Submenu) unresolved[finding.Index] = true;
    const std::size_t main_lines = Menu_Tree.empty() ? 0 : Menu_Tree.front().Item_Count;
    std::vector<bool> main_unresolved(unresolved.begin(), unresolved.begin() + static_cast<long>(main_lines));

    const std::string output = loader_run_to(0);
    FUZZ_CHECK((output.find("No such color in ") != std::string::npos) == (stop != nullptr),
               "the run stops at load exactly when the check finds a header without a colour word");
    if (stop) {
        FUZZ_CHECK(output.starts_with(stop_message), "the run stops at the check's first header without a colour word");
        return;
    }
    for (std::size_t line = 1; line <= std::min(main_lines, Loader_Lines_Chosen); ++line) {
        const bool failed = loader_run_to(line).find("Error - unable to find submenu") != std::string::npos;
        FUZZ_CHECK(failed == main_unresolved[line - 1],
                   "choosing a line fails to find its submenu exactly when the check calls it unresolved");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    pc::scripted::start();
    pc::scripted::write_file("menu.mnu", file);
    std::string text;
    std::size_t not_utf8_at = std::string::npos;
    FUZZ_CHECK(Read_Text_File("menu.mnu", text, Loader_File_Cap, false, &not_utf8_at) == File_Result::Ok,
               "the menu file reads");
    loader_check_decoding(file, text);

    bool loaded = false;
    const int status = pc::scripted::run([&] {
        Load_Menu_Text(text);
        loaded = true;
        return 0;
    });
    FUZZ_CHECK(status == 0, "a refused menu file ends with status 0");
    FUZZ_CHECK(loaded, "the loader never ends the program");
    FUZZ_CHECK(!Menu_Load_Stop() || text.find("@$") != std::string::npos, "only a header line stops the run at load");
    if (!Menu_Load_Stop()) {
        loader_check_sections(text);
        FUZZ_CHECK(Find_Section(std::string(Menu_Text_Limit + 1, 'x')) == nullptr,
                   "no section has a name longer than the cut");
    }
    loader_check_against_run(text, not_utf8_at);
    return 0;
}
