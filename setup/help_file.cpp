#include "setup/help_file.h"

#include <unistd.h>

#include <array>
#include <new>
#include <string>
#include <vector>

#include "screen/colours.h"
#include "screen/keyboard.h"
#include "screen/output.h"
#include "screen/read_line.h"
#include "screen/system.h"
#include "screen/text.h"
#include "screen/timing.h"
#include "screen/window.h"

std::string Help_Data_Folder = ZORBEL_DATA_DIR;

namespace {

constexpr std::size_t Help_Line_Limit = 79;
constexpr std::size_t Help_Page_Lines = 20;

struct Help_Line {
    std::string Text;   // at most 79 characters
};

// <folder of the running program>/../share/zorbel, from /proc/self/exe:
// where an install to any prefix (or a package unpacked anywhere) keeps its
// help file. Empty when the link cannot be read.
std::string help_beside_program() {
    std::array<char, 4096> path{};
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return {};
    std::string folder(path.data(), static_cast<std::size_t>(n));
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return {};
    folder.resize(slash);
    return folder + "/../share/zorbel";
}

// The current directory first; a name without a folder is then looked for
// beside the program (../share/zorbel), then in the folder fixed at build
// time. Its name is fixed, so no script hands it a pipe: what is not a
// regular file (a FIFO with no writer would wait for ever) counts as
// missing. A file found but unreadable or too large ends the search.
File_Result help_read(std::string_view file_name, std::string& bytes) {
    auto missing = [](File_Result r) { return r == File_Result::Not_Found || r == File_Result::Not_Regular; };
    File_Result result = Read_Text_File(file_name, bytes, Help_File_Cap, true);
    if (file_name.find('/') != std::string_view::npos) return result;
    for (const std::string& folder : {help_beside_program(), Help_Data_Folder}) {
        if (!missing(result)) break;
        if (folder.empty()) continue;
        result = Read_Text_File(folder + "/" + std::string(file_name), bytes, Help_File_Cap, true);
    }
    return result;
}

// A line holding only blanks at the very end of the file is not a line.
bool help_has_text(std::string_view line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) > 32) return true;
    return false;
}

// Throws std::bad_alloc when memory runs out.
void help_load(std::string_view bytes, std::vector<Help_Line>& lines) {
    Line_Stream stream{bytes};
    std::string line;
    for (;;) {
        const bool more = Read_Line(stream, line, Help_Line_Limit);
        if (!more && !help_has_text(line)) break;
        // A NUL ends the line's text, as it would in a C buffer.
        if (const std::size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
        lines.push_back({line});
        if (!more) break;
    }
}

// A failure the user can see: it stays on line 25 until a key, which is
// not passed on (Last_Key keeps its value).
void help_refuse(std::string_view text) {
    const std::int16_t key = Last_Key;
    Error_Message(text);
    Get_Key();
    Last_Key = key;
}

// The next key; the wheel pages as PgUp and PgDn do, other mouse events
// go by.
std::int16_t help_read_key() {
    for (;;) {
        const std::int16_t key = Get_Key();
        if (key != Key_Mouse) return key;
        if (Last_Mouse.Action == Mouse_Action::Wheel_Up) return Last_Key = Key_PgUp;
        if (Last_Mouse.Action == Mouse_Action::Wheel_Down) return Last_Key = Key_PgDn;
    }
}

void help_view(std::string_view title, const std::vector<Help_Line>& lines) {
    Draw_Window(1, 1, 80, 22, 1, "NR", title, Colour_Set.Blue);
    Put_Text(1, 23, Colour_Set.VidHigh, Center_Text("<PageUp> & <PageDown>, <Esc> to exit", 80));
    Mouse_Wanted mouse;
    std::size_t top = 0;
    do {
        Clear_Area(Colour_Set.Blue, 2, 2, 78, 20);
        Set_Focus(2, 2);
        for (std::size_t j = 0; j < Help_Page_Lines && top + j < lines.size(); ++j)
            Put_Text(2, static_cast<int>(j) + 2, On_Background(Colour_Set.VidHigh), lines[top + j].Text);
        help_read_key();
        Show_Message("");
        if (Last_Key == Key_PgDn) {
            if (top + Help_Page_Lines >= lines.size()) Error_Message("Last Page");
            else top += Help_Page_Lines;
        } else if (Last_Key == Key_PgUp) {
            if (top == 0) Error_Message("First Page");
            top = top > Help_Page_Lines ? top - Help_Page_Lines : 0;
        }
    } while (Last_Key != Key_Esc);
}

}  // namespace

void Help_File(std::string_view file_name, std::string_view title) {
    const std::uint16_t shape = Hide_Cursor();
    const Focus_Kept focus;
    Screen_Copy screen;
    Save_Screen(screen);
    Clear_Area(Colour_Set.Blue, 1, 1, 80, 25);
    std::string bytes;
    const File_Result read = help_read(file_name, bytes);
    if (read != File_Result::Ok && read != File_Result::Too_Large) {
        Slide_Message("Error - (Help_File) could not find file " + std::string(file_name) + ".");
        Alarm_Tone(2);
    } else {
        Show_Message("Loading file to view - Please wait...");
        std::vector<Help_Line> lines;
        bool out_of_memory = read == File_Result::Too_Large;
        if (!out_of_memory) {
            try {
                help_load(bytes, lines);
            } catch (const std::bad_alloc&) {
                out_of_memory = true;
                lines = std::vector<Help_Line>();
            }
        }
        bytes = std::string();
        Show_Message("");
        if (out_of_memory) help_refuse("Not enough memory to load file.");
        else help_view(title, lines);
    }
    Restore_Screen(screen);
    Set_Cursor_Shape(shape);
}
