/*
 * Brings a program to a known screen and compares what terminals show. reach() plays a scene's
 * steps and returns the running terminal; picture() keeps its cells and cursor so that differs()
 * can later tell whether anything changed. The other differs() compares two screens directly. Both
 * return an empty string when nothing differs, otherwise the first difference.
 */
#include "tests/terminal/screen_scenes.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace scenes {

std::unique_ptr<Shown> reach(const Scene& scene, int columns, int rows) {
    auto shown = std::make_unique<Shown>();
    // The files must be in place before the terminal is made, as the program may read them when it
    // starts.
    for (const auto& [name, bytes] : scene.files) shown->folder.write(name, bytes);
    if (scene.huepatch)
        std::filesystem::copy_file(std::filesystem::path(ZORBEL_SOURCE_DIR) / "examples" / "HUEPATCH.HLP",
                                   shown->folder.path() / "HUEPATCH.HLP");
    ZorbelOptions options{.arguments = scene.arguments, .env = scene.env, .columns = columns, .rows = rows};
    if (scene.huepatch) options.program = HUEPATCH_PATH;
    shown->t = std::make_unique<ZorbelTerminal>(shown->folder, options);
    for (const Step& step : scene.steps) {
        if (!step.keys.empty()) shown->t->send(step.keys);
        // A missing text is reported, but the remaining steps still run.
        EXPECT_TRUE(shown->t->wait_text(step.shows)) << "no \"" << step.shows << "\"\n" << shown->t->screen();
        // The awaited text can appear before the drawing is complete.
        shown->t->read_until_quiet(300);
    }
    return shown;
}

bool same_cell(const VtCell& a, const VtCell& b) {
    // A cell never written (0) counts as a space.
    const char32_t ca = a.ch ? a.ch : U' ', cb = b.ch ? b.ch : U' ';
    return ca == cb && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.underline == b.underline &&
           a.blink == b.blink && a.reverse == b.reverse;
}

// With from 3, count 2 and shift 1, rows 3 and 4 of a are compared with rows 4 and 5 of b. The
// cell named is a's, its column counted from a_left.
std::string differs(const VtScreen& a, int a_left, const VtScreen& b, int b_left, int from, int count, int shift) {
    for (int row = from; row < from + count; ++row)
        for (int column = 0; column < 80; ++column)
            if (!same_cell(a.cell(a_left + column, row), b.cell(b_left + column, row + shift)))
                return "cell " + std::to_string(column) + "," + std::to_string(row);
    return {};
}

Picture picture(const VtScreen& vt, int columns, int rows) {
    Picture p;
    p.columns = columns;
    p.rows = rows;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) p.cells.push_back(vt.cell(column, row));
    vt.cursor(p.cursor_column, p.cursor_row);
    return p;
}

std::string differs(const Picture& before, const VtScreen& vt) {
    for (int row = 0; row < before.rows; ++row)
        for (int column = 0; column < before.columns; ++column)
            if (!same_cell(before.cells[static_cast<std::size_t>(row * before.columns + column)], vt.cell(column, row)))
                return "cell " + std::to_string(column) + "," + std::to_string(row);
    int column = -1, row = -1;
    vt.cursor(column, row);
    if (column != before.cursor_column || row != before.cursor_row)
        return "cursor " + std::to_string(column) + "," + std::to_string(row);
    return {};
}

std::pair<int, int> cursor(const VtScreen& vt) {
    int column = -1, row = -1;
    vt.cursor(column, row);
    return {column, row};
}

std::size_t count_since(const ZorbelTerminal& t, std::size_t from, std::string_view text) {
    // substr throws when it starts beyond the end, hence the min.
    const std::string_view after = std::string_view(t.process.output).substr(std::min(from, t.process.output.size()));
    std::size_t count = 0;
    // Moving on by one counts overlaps: "aa" occurs twice in "aaa".
    for (std::size_t at = after.find(text); at != std::string_view::npos; at = after.find(text, at + 1)) ++count;
    return count;
}

long minute_now() { return static_cast<long>(std::time(nullptr) / 60); }

}  // namespace scenes
