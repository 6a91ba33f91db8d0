// What a key costs on the terminal beside the least its changed cells
// need, for the benchmarks that measure bytes per key.
//
// The least need of a frame: for each run of adjacent changed cells, one
// cursor move (the shortest of CSI row;column H, CSI column G and a
// relative CSI n C/D from where the last run ended), one SGR for each change
// of attribute (only the parameters that change, carried from the last
// frame), and the glyphs' UTF-8. A key's need is the sum over every frame it
// caused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bench/measure.h"
#include "harness/screen_process.h"
#include "harness/vterm_screen.h"

namespace need {

using Cells = std::vector<VtCell>;

// What the terminal was last told, carried from frame to frame.
struct Pen {
    int row = -1, column = -1;   // -1: unknown
    bool style_known = false;
    VtCell style;
};

// A program on an 80x25 pseudo-terminal, with the cells it showed.
struct Screen_Watch {
    ScreenProcess screen{80, 25};
    Cells cells;
    Pen pen;
};

Cells cells_of(const VtScreen& vt);
// The least bytes that take the terminal from before to after.
std::size_t least_bytes(const Cells& before, const Cells& after, Pen& pen);
// Feeds what came and tells whether any row shows text.
bool shows(Screen_Watch& w, std::string_view text);
// Starts the program and waits until it shows text, then settles; false
// when it never did.
bool start(Screen_Watch& w, const pty::Options& options, std::string_view text);
// Reads until the program has been quiet for 300 ms; the cells are then the
// starting point of the next key.
void settle(Screen_Watch& w);
// Sends the key and reads until the program has been quiet for 300 ms;
// returns the bytes sent and, through least, the least need of every frame
// (chunk of output) that followed.
std::size_t key(Screen_Watch& w, std::string_view key, std::size_t& least);

// The command line: the programs' paths made absolute, then --runs N (15
// without it).
struct Arguments {
    std::vector<std::string> programs;
    int runs = 15;
};
// False, with the usage on standard error, when fewer than count programs
// are named; usage names them.
bool parse_arguments(int argc, char** argv, std::size_t count, const char* usage, Arguments& into);
// A fresh folder under TMPDIR holding a small menu (menu.mnu) and the
// default colours (ZORBEL.VID); empty when it cannot be made.
std::string bench_folder(const char* name);
// The default colours, as examples/ZORBEL.VID, written to path.
void write_default_colours(const std::string& path);

struct Figure {
    std::vector<double> sent, least;
};
// One key measured into the figure.
void measure(Screen_Watch& w, std::string_view key, Figure& into);
void print(const char* what, const Figure& f);

}  // namespace need
