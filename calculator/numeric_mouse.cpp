// Numeric mode under the mouse: a click on a pictured key or on a hot
// letter's word stands for the keys the user would type; the wheel over
// the tape scrolls it.
#include "calculator/numeric_mouse.h"

#include <array>

#include "calculator/picture.h"
#include "screen/keyboard.h"

namespace {

// A clickable part of the picture, in offsets from its corner.
struct Click_Area {
    std::int8_t column, row, width, height;
    Clicked_Keys keys;
};

constexpr Clicked_Keys one(std::int16_t key) { return {{key, 0}, 1}; }
constexpr Clicked_Keys two(std::int16_t first, std::int16_t second) { return {{first, second}, 2}; }

// Each framed key over its whole inside, and each hot letter over its word.
constexpr std::array<Click_Area, 33> Click_Areas = {{
    {3, 13, 3, 1, one('7')},   {7, 13, 3, 1, one('8')},   {11, 13, 3, 1, one('9')},
    {3, 15, 3, 1, one('4')},   {7, 15, 3, 1, one('5')},   {11, 15, 3, 1, one('6')},
    {3, 17, 3, 1, one('1')},   {7, 17, 3, 1, one('2')},   {11, 17, 3, 1, one('3')},
    {3, 19, 7, 1, one('0')},   {11, 19, 3, 1, one('.')},
    {17, 13, 3, 1, one('*')},  {21, 13, 3, 1, one('/')},  {25, 13, 2, 1, two('M', '+')},
    {17, 15, 3, 1, one('-')},  {21, 15, 3, 1, one('%')},  {25, 15, 2, 1, two('M', '-')},
    {17, 17, 3, 3, one('+')},  {21, 17, 3, 1, one('S')},  {25, 17, 2, 1, two('M', 'R')},
    {21, 19, 3, 1, one('=')},  {25, 19, 2, 1, two('M', 'C')},
    {2, 6, 2, 1, one('B')},    {2, 8, 2, 1, one('U')},    {2, 9, 2, 1, one('D')},
    {2, 11, 5, 1, one('P')},   {9, 11, 2, 1, one('C')},   {12, 11, 2, 1, one('E')},
    {17, 11, 1, 1, one('F')},  {28, 13, 1, 5, one('X')},  {2, 21, 10, 1, one(Key_Esc)},
    // The tape window, for the wheel only.
    {6, 1, 21, 7, {}},
    // The digits after F, one by one below.
    {18, 11, 10, 1, {}},
}};
constexpr std::size_t Tape_Area = Click_Areas.size() - 2;
constexpr std::size_t Decimals_Area = Click_Areas.size() - 1;

bool mouse_inside(const Click_Area& area, int column, int row) {
    return column >= area.column && column < area.column + area.width && row >= area.row &&
           row < area.row + area.height;
}

// Keys a click gave that the calculator has not read yet.
struct Numeric_Waiting {
    Clicked_Keys keys;
    int next = 0;
};
Numeric_Waiting g_waiting;

}  // namespace

Clicked_Keys Numeric_Click(const Mouse_Event& event) {
    const int column = event.Column - Calculator_Column;
    const int row = event.Row - Calculator_Row;
    if (event.Action == Mouse_Action::Wheel_Up || event.Action == Mouse_Action::Wheel_Down) {
        if (!mouse_inside(Click_Areas[Tape_Area], column, row)) return {};
        return one(event.Action == Mouse_Action::Wheel_Up ? Key_Up : Key_Down);
    }
    if (event.Action != Mouse_Action::Press || event.Button != 0) return {};
    const Click_Area& digits = Click_Areas[Decimals_Area];
    if (mouse_inside(digits, column, row))
        return two('F', static_cast<std::int16_t>('9' - (column - digits.column)));
    for (const Click_Area& area : Click_Areas)
        if (mouse_inside(area, column, row)) return area.keys;
    return {};
}

void Forget_Clicked_Keys() { g_waiting = Numeric_Waiting{}; }

std::int16_t Numeric_Read_Key(bool second) {
    if (g_waiting.next < g_waiting.keys.Count) return Last_Key = g_waiting.keys.Keys[g_waiting.next++];
    for (;;) {
        const std::int16_t key = Get_Key();
        if (key != Key_Mouse) return key;
        g_waiting = {Numeric_Click(Last_Mouse), 0};
        if (g_waiting.keys.Count == 0) continue;
        // A key that waits for one more takes the last of a word: M, then M+.
        g_waiting.next = second ? g_waiting.keys.Count - 1 : 0;
        return Last_Key = g_waiting.keys.Keys[g_waiting.next++];
    }
}
