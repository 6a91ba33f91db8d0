// Screens of both programs as a user reaches them on a pseudo-terminal,
// and helpers that compare what two terminals show.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/terminal/zorbel_fixture.h"

namespace scenes {

inline constexpr std::string_view Down = "\x1b[B", Up = "\x1b[A", F1 = "\x1bOP", F2 = "\x1bOQ", F3 = "\x1bOR",
                                  F4 = "\x1bOS", End = "\x1b[F";

// Keys sent, then the text the screen shows once they took effect.
struct Step {
    std::string keys;
    std::string shows;
};

struct Scene {
    std::string name;
    std::vector<Step> steps;
    bool huepatch = false;
    std::vector<std::string> arguments = {"example.mnu"};
    std::vector<std::string> env = {};
    std::vector<std::pair<std::string, std::string>> files = {};   // written into the folder first
};

// A scene's program in a folder of its own.
struct Shown {
    WorkFolder folder;
    std::unique_ptr<ZorbelTerminal> t;
};

// Runs the scene's program on a terminal of this size and takes its steps;
// a failure says which step did not show.
std::unique_ptr<Shown> reach(const Scene& scene, int columns, int rows);

bool same_cell(const VtCell& a, const VtCell& b);

// The first cell where terminal rows [from, from + count) of a differ from
// rows [from + shift, ...) of b (0-based, 80 columns from each left edge);
// empty when none does.
std::string differs(const VtScreen& a, int a_left, const VtScreen& b, int b_left, int from, int count, int shift);

// Every cell of a terminal, to compare with later.
struct Picture {
    std::vector<VtCell> cells;
    int columns = 0, rows = 0;
    int cursor_column = -1, cursor_row = -1;
};
Picture picture(const VtScreen& vt, int columns, int rows);
// The first cell where vt differs from the picture; empty when none does.
std::string differs(const Picture& before, const VtScreen& vt);

// The cursor, 0-based.
std::pair<int, int> cursor(const VtScreen& vt);

// How often text was sent to the terminal from output byte from on.
std::size_t count_since(const ZorbelTerminal& t, std::size_t from, std::string_view text);

// The local minute now: a clock on the screen may turn between two pictures.
long minute_now();

}  // namespace scenes
