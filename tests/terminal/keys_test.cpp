// The pure key decoder: escape sequences, the Esc deadline, the erase
// conventions, UTF-8 and Latin-1 input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pc/terminal/keys.h"

using namespace pc::terminal;

namespace {

std::string printable(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        char buffer[8];
        if (c < 0x20 || c >= 0x7F) std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
        else std::snprintf(buffer, sizeof buffer, "%c", c);
        out += buffer;
    }
    return out;
}

struct KeyCase {
    const char* input;
    bool expired;
    KeyStatus status;
    std::uint16_t word;
    std::size_t consumed;
};

void check_cases(const KeyMap& map, std::initializer_list<KeyCase> cases) {
    for (const KeyCase& c : cases) {
        KeyResult r = decode_key(c.input, c.expired, map);
        SCOPED_TRACE("input \"" + printable(c.input) + "\"" + (c.expired ? " (expired)" : ""));
        EXPECT_EQ(static_cast<int>(r.status), static_cast<int>(c.status));
        if (c.status == KeyStatus::Complete) {
            EXPECT_EQ(r.word, c.word) << std::hex << "got 0x" << r.word << " want 0x" << c.word;
        }
        EXPECT_EQ(r.consumed, c.consumed);
    }
}

constexpr auto C = KeyStatus::Complete;
constexpr auto M = KeyStatus::NeedMore;
constexpr auto N = KeyStatus::NotAKey;

}  // namespace

TEST(KeyDecoder, SequencesOfXtermScreenAndTheLinuxConsole) {
    check_cases(KeyMap{}, {
        {"\x1b[A", false, C, 0x4800, 3},      {"\x1bOA", false, C, 0x4800, 3},
        {"\x1b[B", false, C, 0x5000, 3},      {"\x1b[D", false, C, 0x4B00, 3},
        {"\x1b[C", false, C, 0x4D00, 3},      {"\x1b[H", false, C, 0x4700, 3},
        {"\x1bOH", false, C, 0x4700, 3},      {"\x1b[1~", false, C, 0x4700, 4},
        {"\x1b[F", false, C, 0x4F00, 3},      {"\x1b[4~", false, C, 0x4F00, 4},
        {"\x1b[5~", false, C, 0x4900, 4},     {"\x1b[6~", false, C, 0x5100, 4},
        {"\x1b[2~", false, C, 0x5200, 4},     {"\x1b[3~", false, C, 0x5300, 4},
        {"\x1bOP", false, C, 0x3B00, 3},      {"\x1b[[A", false, C, 0x3B00, 4},
        {"\x1b[[E", false, C, 0x3F00, 4},     {"\x1b[11~", false, C, 0x3B00, 5},
        {"\x1b[21~", false, C, 0x4400, 5},    {"\x1b[23~", false, C, 0x8500, 5},
        {"\x1b[24~", false, C, 0x8600, 5},    {"\x1b[Z", false, C, 0x0F00, 3},
        // Modifiers: Ctrl+Up, Shift+F5, Ctrl+PgUp, Alt+Left, Shift+F1 both ways.
        {"\x1b[1;5A", false, C, 0x8D00, 6},   {"\x1b[15;2~", false, C, 0x5800, 7},
        {"\x1b[5;5~", false, C, 0x8400, 6},   {"\x1b[1;3D", false, C, 0x9B00, 6},
        {"\x1b[1;2P", false, C, 0x5400, 6},   {"\x1bO2P", false, C, 0x5400, 4},
        // Keys follow in the same read.
        {"\x1b[Ax", false, C, 0x4800, 3},
    });
}

TEST(KeyDecoder, LoneEscIsResolvedByTheDeadlineNotByTheRead) {
    check_cases(KeyMap{}, {
        {"\x1b", false, M, 0, 0},           {"\x1b", true, C, 0x011B, 1},
        {"\x1b[", false, M, 0, 0},          {"\x1b[", true, C, 0x011B, 1},
        {"\x1b[1;5", false, M, 0, 0},       {"\x1b[1;5", true, C, 0x011B, 1},
        {"\x1bO", false, M, 0, 0},          {"\x1b[[", false, M, 0, 0},
        {"\x1b\x1b[A", false, C, 0x011B, 1},
        // Esc then a letter is Alt with the letter (meta sends escape).
        {"\x1bx", false, C, 0x2D00, 2},     {"\x1b" "1", false, C, 0x7800, 2},
    });
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    check_cases(KeyMap{}, {
        {"\x1b[99~", false, N, 0, 5},
        {"\x1b[I", false, N, 0, 3},           // focus in
        {"\x1bOz", false, N, 0, 3},
        {"\x1b[M !", false, M, 0, 0},       // an X10 mouse report cut short
        {"\x1b[M !", true, N, 0, 5},
    });
}

TEST(KeyDecoder, AltWithControlKeysAndForeignCharactersIsNeverAnEscBeforeTheKey) {
    check_cases(KeyMap{}, {
        {"\x1b\r", false, C, 0x1C00, 2},      {"\x1b\x7f", false, C, 0x0E00, 2},
        {"\x1b\x08", false, C, 0x0E00, 2},    {"\x1b\t", false, C, 0xA500, 2},
        {"\x1b ", false, C, 0x3920, 2},        {"\x1b\x01", false, N, 0, 2},
        {"\x1b\xc3\xa9x", false, N, 0, 3},   // Alt+é: no PC key
        {"\x1b\xc3", false, M, 0, 0},         {"\x1b\xc3", true, N, 0, 2},
    });
    KeyMap latin1;
    latin1.utf8 = false;
    check_cases(latin1, {{"\x1b\xe9", false, N, 0, 2}});
}

// What terminals send with the keypad in transmit mode and out of it, as
// their sources and descriptions have it; every row one key. The keypad's
// digits and operators in application mode are the PC keypad's characters
// with NumLock on (the key code is the character).
TEST(KeyDecoder, WhatTerminalsSendInEitherKeypadMode) {
    check_cases(KeyMap{}, {
        // st out of transmit mode: Delete and Insert as editing controls.
        {"\x1b[P", false, C, 0x5300, 3},     {"\x1b[2K", false, C, 0x5300, 4},   // Delete, Shift+Delete
        {"\x1b[4h", false, C, 0x5200, 4},    {"\x1b[4l", false, C, 0x5200, 4},   // Insert, Shift+Insert
        {"\x1b[L", false, C, 0x9200, 3},                                          // Ctrl+Insert
        // st (and every other) in transmit mode.
        {"\x1b[3~", false, C, 0x5300, 4},    {"\x1b[2~", false, C, 0x5200, 4},
        {"\x1b[3;5~", false, C, 0x9300, 6},  {"\x1b[2;5~", false, C, 0x9200, 6},
        // F1 with a modifier keeps its final P.
        {"\x1b[1;2P", false, C, 0x5400, 6},  {"\x1b[1;5P", false, C, 0x5E00, 6},
        // Cursor keys in application mode (DECCKM comes with smkx).
        {"\x1bOA", false, C, 0x4800, 3},     {"\x1bOD", false, C, 0x4B00, 3},
        {"\x1bOH", false, C, 0x4700, 3},     {"\x1bOF", false, C, 0x4F00, 3},
        // The application keypad: 0-9, . + - * / and Enter (xterm, rxvt, st,
        // konsole, PuTTY), PuTTY's + (l) and the VT220's = (X).
        {"\x1bOp", false, C, 0x5230, 3},     {"\x1bOq", false, C, 0x4F31, 3},
        {"\x1bOr", false, C, 0x5032, 3},     {"\x1bOs", false, C, 0x5133, 3},
        {"\x1bOt", false, C, 0x4B34, 3},     {"\x1bOu", false, C, 0x4C35, 3},
        {"\x1bOv", false, C, 0x4D36, 3},     {"\x1bOw", false, C, 0x4737, 3},
        {"\x1bOx", false, C, 0x4838, 3},     {"\x1bOy", false, C, 0x4939, 3},
        {"\x1bOn", false, C, 0x532E, 3},     {"\x1bOk", false, C, 0x4E2B, 3},
        {"\x1bOm", false, C, 0x4A2D, 3},     {"\x1bOj", false, C, 0x372A, 3},
        {"\x1bOo", false, C, 0x352F, 3},     {"\x1bOl", false, C, 0x4E2B, 3},
        {"\x1bOX", false, C, 0x0D3D, 3},     {"\x1bOM", false, C, 0x1C0D, 3},
        // Keypad Enter: CR out of transmit mode, and alacritty's LF in both.
        {"\r", false, C, 0x1C0D, 1},         {"\n", false, C, 0x1C0D, 1},
        // Keys after them in the same read.
        {"\x1bOq7", false, C, 0x4F31, 3},    {"\x1b[P\x1b[P", false, C, 0x5300, 3},
    });
}

TEST(KeyDecoder, BackspaceFollowsTheEraseCharacterInBothConventions) {
    KeyMap del;   // most terminals: Backspace sends 127
    del.erase = 127;
    check_cases(del, {{"\x7f", false, C, 0x0E08, 1}, {"\x08", false, C, 0x0E7F, 1}});
    KeyMap bs;    // the other convention: Backspace sends 8
    bs.erase = 8;
    check_cases(bs, {{"\x08", false, C, 0x0E08, 1}, {"\x7f", false, C, 0x0E7F, 1}});

    struct EraseCase {
        int verase;
        const char* kbs;
        std::uint8_t want;
    };
    for (EraseCase c : {EraseCase{127, "\x08", 127}, EraseCase{8, "\x7f", 8},
                        EraseCase{0, "\x08", 8}, EraseCase{-1, "\x7f", 127}, EraseCase{0, "", 127},
                        EraseCase{21, "\x1b[3~", 127}}) {
        EXPECT_EQ(choose_erase(c.verase, c.kbs), c.want) << "verase " << c.verase;
    }
}

TEST(KeyDecoder, CharactersCarryTheirScanCodes) {
    check_cases(KeyMap{}, {
        {"\r", false, C, 0x1C0D, 1},  {"\t", false, C, 0x0F09, 1},  {"a", false, C, 0x1E61, 1},
        {"A", false, C, 0x1E41, 1},   {"!", false, C, 0x0221, 1},   {" ", false, C, 0x3920, 1},
        {"\x01", false, C, 0x1E01, 1}, {"~", false, C, 0x297E, 1},  {"\\", false, C, 0x2B5C, 1},
    });
}

TEST(KeyDecoder, Utf8InputBecomesTheCodePage437Byte) {
    check_cases(KeyMap{}, {
        {"\xc3\xa9", false, C, 0x0082, 2},        // é
        {"\xe2\x95\x94", false, C, 0x00C9, 3},    // ╔
        {"\xc3", false, M, 0, 0},                 // half a character
        {"\xc3", true, N, 0, 1},
        {"\xe2\x82\xac", false, N, 0, 3},         // € is not in code page 437
        {"\xff", false, N, 0, 1},
        {"\xc3" "a", false, N, 0, 1},
    });
    KeyMap latin1;
    latin1.utf8 = false;
    check_cases(latin1, {{"\xe9", false, C, 0x0082, 1}, {"\xa4", false, N, 0, 1}});
}

TEST(KeyDecoder, DescribedSequencesWinAndWaitForTheirLongerForms) {
    KeyMap map;
    map.sequences = {{"\x1b[2~", 0x4400}, {"\x1bOw", 0x4F00}, {"\x1b[25;5~", 0x1234}};
    check_cases(map, {
        {"\x1b[2~", false, C, 0x4400, 4},
        {"\x1bOw", false, C, 0x4F00, 3},
        {"\x1b[25", false, M, 0, 0},
        {"\x1b[25;5~", false, C, 0x1234, 7},
    });
}

TEST(KeyDecoder, BracketedPasteMarkersAreNoKeys) {
    const KeyMap map;
    for (const auto& [input, status] : {std::pair{"\x1b[200~ab", KeyStatus::PasteBegin},
                                        std::pair{"\x1b[201~\r", KeyStatus::PasteEnd}}) {
        SCOPED_TRACE(printable(input));
        KeyResult r = decode_key(input, false, map);
        EXPECT_EQ(static_cast<int>(r.status), static_cast<int>(status));
        EXPECT_EQ(r.consumed, 6u);
    }
    check_cases(map, {{"\x1b[200", false, M, 0, 0}, {"\x1b[202~", false, N, 0, 6}});
}

namespace {

using A = pc::MouseAction;

struct MouseCase {
    std::string input;
    bool expired;
    KeyStatus status;
    std::size_t consumed;
    MouseReport report;   // when status is Mouse
};

void check_mouse(std::initializer_list<MouseCase> cases) {
    for (const MouseCase& c : cases) {
        KeyResult r = decode_key(c.input, c.expired, KeyMap{});
        SCOPED_TRACE("input \"" + printable(c.input) + "\"" + (c.expired ? " (expired)" : ""));
        EXPECT_EQ(static_cast<int>(r.status), static_cast<int>(c.status));
        EXPECT_EQ(r.consumed, c.consumed);
        if (c.status == KeyStatus::Mouse) {
            EXPECT_EQ(r.mouse.column, c.report.column);
            EXPECT_EQ(r.mouse.row, c.report.row);
            EXPECT_EQ(r.mouse.button, c.report.button);
            EXPECT_EQ(static_cast<int>(r.mouse.action), static_cast<int>(c.report.action));
            EXPECT_EQ(r.mouse.modifiers, c.report.modifiers);
        }
    }
}

constexpr auto R = KeyStatus::Mouse;

// The X10 form of button b at a 1-based cell: each byte 32 more.
std::string x10(int b, int column, int row) {
    return std::string("\x1b[M") + static_cast<char>(b + 32) + static_cast<char>(column + 32) +
           static_cast<char>(row + 32);
}

}  // namespace

TEST(KeyDecoder, SgrMouseReportsAreEventsInTerminalCells) {
    check_mouse({
        {"\x1b[<0;12;5M", false, R, 10, {11, 4, 0, A::Press, 0}},
        {"\x1b[<0;12;5m", false, R, 10, {11, 4, 0, A::Release, 0}},
        {"\x1b[<2;1;1M", false, R, 9, {0, 0, 2, A::Press, 0}},
        {"\x1b[<1;80;25m", false, R, 11, {79, 24, 1, A::Release, 0}},
        {"\x1b[<64;40;10M", false, R, 12, {39, 9, 0, A::WheelUp, 0}},
        {"\x1b[<65;40;10M", false, R, 12, {39, 9, 0, A::WheelDown, 0}},
        // Shift 4, Alt 8, Ctrl 16, on a button and on the wheel.
        {"\x1b[<4;3;3M", false, R, 9, {2, 2, 0, A::Press, kMouseShift}},
        {"\x1b[<24;3;3M", false, R, 10, {2, 2, 0, A::Press, kMouseAlt | kMouseCtrl}},
        {"\x1b[<22;3;3m", false, R, 10, {2, 2, 2, A::Release, kMouseShift | kMouseCtrl}},
        {"\x1b[<81;3;3M", false, R, 10, {2, 2, 0, A::WheelDown, kMouseCtrl}},
        // Past the 223 cells X10 can say, and past any screen.
        {"\x1b[<0;224;60M", false, R, 12, {223, 59, 0, A::Press, 0}},
        {"\x1b[<0;1000;1000M", false, R, 15, {999, 999, 0, A::Press, 0}},
        {"\x1b[<0;99999999999999999999;3M", false, R, 28, {999999, 2, 0, A::Press, 0}},
        // A key typed after the report stays a key.
        {"\x1b[<0;2;2Mx", false, R, 9, {1, 1, 0, A::Press, 0}},
    });
}

TEST(KeyDecoder, MouseReportsOfNoUseAndCutShortAreNoKeysNorCharacters) {
    check_mouse({
        // Motion, the sideways wheel, buttons 8 and up, a wheel "release".
        {"\x1b[<32;5;5M", false, N, 10, {}},   {"\x1b[<35;5;5M", false, N, 10, {}},
        {"\x1b[<66;5;5M", false, N, 10, {}},   {"\x1b[<128;5;5M", false, N, 11, {}},
        {"\x1b[<64;5;5m", false, N, 10, {}},
        // Cells are 1-based; the numbers are three.
        {"\x1b[<0;0;5M", false, N, 9, {}},    {"\x1b[<0;5;0M", false, N, 9, {}},
        {"\x1b[<0;5M", false, N, 7, {}},       {"\x1b[<0;5;5;5M", false, N, 11, {}},
        {"\x1b[<;5;5M", false, N, 8, {}},      {"\x1b[<0;<5;5M", false, N, 10, {}},
        {"\x1b[<0;5;5X", false, N, 9, {}},
        // Cut short: wait, and after the deadline drop what came.
        {"\x1b[<", false, M, 0, {}},           {"\x1b[<", true, N, 3, {}},
        {"\x1b[<0;12;5", false, M, 0, {}},     {"\x1b[<0;12;5", true, N, 9, {}},
        {"\x1b[<64;99999;", true, N, 12, {}},
        // Cut by a control byte: the report goes, the byte is decoded next.
        {"\x1b[<0;1\r", false, N, 6, {}},
    });
}

TEST(KeyDecoder, X10MouseReportsForTheCellsTheyCanSay) {
    check_mouse({
        {x10(0, 12, 5), false, R, 6, {11, 4, 0, A::Press, 0}},
        {x10(2, 1, 1), false, R, 6, {0, 0, 2, A::Press, 0}},
        // A release does not say which button.
        {x10(3, 12, 5), false, R, 6, {11, 4, -1, A::Release, 0}},
        {x10(64, 30, 20), false, R, 6, {29, 19, 0, A::WheelUp, 0}},
        {x10(65 + 16, 30, 20), false, R, 6, {29, 19, 0, A::WheelDown, kMouseCtrl}},
        {x10(4 + 8, 3, 3), false, R, 6, {2, 2, 0, A::Press, kMouseShift | kMouseAlt}},
        // The last cell a byte can say, and the 0 xterm sends past it.
        {x10(0, 223, 223), false, R, 6, {222, 222, 0, A::Press, 0}},
        {std::string("\x1b[M \0!", 6), false, N, 6, {}},
        {x10(32, 5, 5), false, N, 6, {}},     // motion
        {x10(0, 3, 3) + "x", false, R, 6, {2, 2, 0, A::Press, 0}},
        {"\x1b[M ", false, M, 0, {}},          {"\x1b[M ", true, N, 4, {}},
        {"\x1b[M", false, M, 0, {}},
    });
}
