// Mouse reports on a real terminal: the probe, while it wants mouse events,
// shows each one it reads in the cells of its 80x25 screen.
#include <chrono>
#include <string>
#include <thread>

#include "tests/terminal/probe_fixture.h"

namespace {

constexpr int kMouseCode = -255;   // Key_Mouse

std::string sgr(int b, int column, int row, char final_byte = 'M') {
    return "\x1b[<" + std::to_string(b) + ";" + std::to_string(column) + ";" + std::to_string(row) + final_byte;
}

std::string x10(int b, int column, int row) {
    return std::string("\x1b[M") + static_cast<char>(b + 32) + static_cast<char>(column + 32) +
           static_cast<char>(row + 32);
}

// "Mouse: column row button action double", as the probe shows it.
std::string shown(int column, int row, int button, int action, int double_press = 0) {
    char text[48];
    std::snprintf(text, sizeof text, "Mouse: %3d %2d %d %d %d", column, row, button, action, double_press);
    return text;
}

std::string mouse_line(const ProbeTerminal& t) {
    std::string line = t.row(probe::kMouseRow);
    const std::size_t at = line.find("Mouse:");
    return at == std::string::npos ? line : line.substr(at, shown(0, 0, 0, 0).size());
}

struct Placement {
    int columns, rows, left, top;
};

class ProbeMouse : public testing::TestWithParam<Placement> {};

// A report at a cell of the terminal is the event at the screen cell under
// it: the centring offset is taken off, and a click beside the screen is
// no event at all.
TEST_P(ProbeMouse, ReportsAreEventsInTheCellsOfTheScreen) {
    const Placement place = GetParam();
    ProbeOptions options;
    options.columns = place.columns;
    options.rows = place.rows;
    ProbeTerminal t(options);
    t.left = place.left;
    t.top = place.top;
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    ASSERT_EQ(t.key("\x0f" "a"), 'a');   // Ctrl+O: the probe wants mouse events

    struct Case {
        std::string report;   // at a cell of the screen, 1-based; moved by the test
        std::string want;
    };
    const int x = place.left, y = place.top;
    const Case cases[] = {
        {sgr(0, 12 + x, 5 + y), shown(12, 5, 0, 0)},
        {sgr(0, 12 + x, 5 + y, 'm'), shown(12, 5, 0, 1)},
        {sgr(2, 80 + x, 25 + y), shown(80, 25, 2, 0)},
        {sgr(2, 80 + x, 25 + y, 'm'), shown(80, 25, 2, 1)},
        {sgr(64, 1 + x, 1 + y), shown(1, 1, 0, 2)},
        {sgr(65 + 16, 40 + x, 20 + y), shown(40, 20, 0, 3)},   // with Ctrl
        {x10(1, 30 + x, 20 + y), shown(30, 20, 1, 0)},
        {x10(3, 31 + x, 20 + y), shown(31, 20, 1, 1)},         // X10 release: the button pressed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(t.key(c.report), kMouseCode);
        EXPECT_EQ(mouse_line(t), c.want) << t.vt.text();
    }
    // Sent in two writes, a report is still one event.
    t.send("\x1b[<0;");
    EXPECT_EQ(t.key(std::to_string(7 + x) + ";" + std::to_string(9 + y) + "M"), kMouseCode);
    EXPECT_EQ(mouse_line(t), shown(7, 9, 0, 0));

    // Beside the screen, below it, far past the terminal: no events, and
    // the key after them is the next thing read.
    std::string outside = sgr(0, 100000, 3) + sgr(0, 3, 100000) + sgr(0, 81 + x, 3 + y) + sgr(0, 3 + x, 26 + y);
    if (x > 0) outside += sgr(0, x, 3 + y) + x10(0, 1, 1);
    if (y > 0) outside += sgr(64, 3 + x, y);
    EXPECT_EQ(t.key(outside + "k"), 'k');
    EXPECT_EQ(mouse_line(t), shown(7, 9, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Terminals, ProbeMouse,
                         testing::Values(Placement{80, 25, 0, 0}, Placement{120, 40, 20, 7},
                                         Placement{81, 26, 0, 0}, Placement{201, 60, 60, 17}),
                         [](const testing::TestParamInfo<Placement>& param) {
                             return std::to_string(param.param.columns) + "x" + std::to_string(param.param.rows);
                         });

// Two presses are a double press when they came close together, whenever
// the program reads them: the event's time is when it arrived.
TEST(ProbeMouse, ADoublePressIsToldByArrivalTimes) {
    ProbeTerminal t;
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    ASSERT_EQ(t.key("\x0f" "a"), 'a');
    EXPECT_EQ(t.key(sgr(0, 9, 9) + sgr(0, 9, 9, 'm'), 2), kMouseCode);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(t.key(sgr(0, 9, 9)), kMouseCode);
    EXPECT_EQ(mouse_line(t), shown(9, 9, 0, 0, 0)) << "600 ms apart";
    EXPECT_EQ(t.key(sgr(0, 9, 9, 'm') + sgr(0, 9, 9), 2), kMouseCode);
    EXPECT_EQ(mouse_line(t), shown(9, 9, 0, 0, 1)) << "sent together";
}

}  // namespace
