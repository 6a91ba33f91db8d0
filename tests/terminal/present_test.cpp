// The presenter's pure steps read back through libvterm: whatever the
// previous frame, the diff bytes leave the terminal showing the new one.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/terminal/notice.h"
#include "pc/terminal/present.h"
#include "harness/vterm_screen.h"

using namespace pc::terminal;

namespace {

using Frame = std::array<std::uint8_t, 4000>;

// ANSI palette index of each BIOS colour (BIOS: blue 1, green 2, red 4).
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Collects in out the bytes a terminal would get, with the pen carried from one call to the next.
// look.glyphs points at the Writer's own glyphs, so a copied Writer would still point into the
// first one.
struct Writer {
    Glyphs glyphs = make_glyphs(true, "", nullptr);
    Look look;
    Pen pen;
    std::string out;

    explicit Writer(ColourDepth depth) {
        look.depth = depth;
        look.glyphs = &glyphs;
    }
    // The three sequences reset the attributes, home the cursor and clear the screen, so the pen
    // starts afresh and is set to 0,0 to match. Then each row goes out as one run of full width.
    void full(const Frame& frame) {
        out += "\x1b[0m\x1b[H\x1b[2J";
        pen = Pen{};
        pen.row = pen.column = 0;
        std::vector<Run> runs;
        for (int row = 0; row < kRows; ++row) runs.push_back({row, 0, kColumns});
        encode_runs(out, pen, look, frame, runs);
    }
    // from must be the frame that out already leaves on the terminal, or cells that differ from it
    // are never resent. Returns the number of bytes this step added, which the cost test measures.
    std::size_t update(const Frame& from, const Frame& to) {
        std::size_t before = out.size();
        auto runs = diff_runs(to, from, 3);
        encode_runs(out, pen, look, to, runs);
        return out.size() - before;
    }
};

// What a cell of the frame must look like on the emulator; empty when it does.
std::string cell_mismatch(const VtScreen& vt, const Frame& frame, int column, int row, ColourDepth depth) {
    // A cell is two bytes, character then attribute: column 10 of row 2 is at (160 + 10) * 2 =
    // 340, its attribute at 341.
    std::size_t at = static_cast<std::size_t>(row * 80 + column) * 2;
    std::uint8_t ch = frame[at], attribute = frame[at + 1];
    VtCell cell = vt.cell(column, row);
    // In mono, black on black is invisible whatever the bright and blink bits say: 0x00, 0x08,
    // 0x80 and 0x88 must all come out as a plain blank.
    bool hidden = depth == ColourDepth::Mono && (attribute & 0x77) == 0;
    VtCell want;
    want.ch = hidden || ch == 0 ? U' ' : pc::cp437_to_unicode(ch);
    int fg = attribute & 7, bg = (attribute >> 4) & 7;
    if (depth == ColourDepth::Mono) {
        // Mono has no colours to compare, so fg and bg keep VtCell's defaults. Only two colour
        // pairs look special: 0x01 and 0x09 are underlined, 0x70 is reversed; a pair such as 0x1E
        // shows as plain text, here bold.
        want.bold = !hidden && (attribute & 0x08) != 0;
        want.blink = !hidden && (attribute & 0x80) != 0;
        want.underline = !hidden && fg == 1 && bg == 0;
        want.reverse = !hidden && fg == 0 && bg == 7;
    } else {
        // 0x1E is bright yellow on blue: foreground 6 maps to 3, plus 8 for bright gives 11, and
        // background 1 maps to 4. Eight colours expect the same 11, so the emulator has to report
        // bold as the bright colour.
        want.fg = kAnsiOf[fg] + ((attribute & 0x08) ? 8 : 0);
        want.bg = kAnsiOf[bg];
        want.blink = (attribute & 0x80) != 0;
        cell.bold = false;   // eight colours show bright as bold
    }
    // A cell the emulator never had written holds 0, which looks the same as a space.
    if (!cell.ch) cell.ch = U' ';
    if (cell.ch == want.ch && cell.fg == want.fg && cell.bg == want.bg && cell.bold == want.bold &&
        cell.blink == want.blink && cell.underline == want.underline && cell.reverse == want.reverse)
        return {};
    char buffer[200];
    std::snprintf(buffer, sizeof buffer,
                  "cell %d,%d char %02X attribute %02X: shows U+%04X fg %d bg %d bold %d blink %d "
                  "underline %d reverse %d; want U+%04X fg %d bg %d bold %d blink %d underline %d reverse %d",
                  column, row, ch, attribute, unsigned(cell.ch), cell.fg, cell.bg, cell.bold, cell.blink,
                  cell.underline, cell.reverse, unsigned(want.ch), want.fg, want.bg, want.bold, want.blink,
                  want.underline, want.reverse);
    return buffer;
}

// FAIL returns from this function at the first wrong cell, so one fault does not print 2000
// messages; the calling test itself goes on.
void expect_screen(const VtScreen& vt, const Frame& frame, ColourDepth depth) {
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            std::string error = cell_mismatch(vt, frame, column, row, depth);
            if (!error.empty()) FAIL() << error << "\n" << vt.text();
        }
}

// Every glyph and every attribute on one screen.
Frame every_glyph_and_attribute() {
    // The attribute climbs by 7 for every 5 cells, so one pass skips values: cells 2 and 3 get 2
    // and 4. Over 2000 cells it reaches 2798 and wraps ten times, which fills the holes (3 comes
    // as 259), and a glyph meets a new attribute on each return: character 0 has 0x00 at cell 0
    // and 0x66 at cell 256.
    Frame f{};
    for (int i = 0; i < 2000; ++i) {
        f[i * 2] = static_cast<std::uint8_t>(i);
        f[i * 2 + 1] = static_cast<std::uint8_t>(i * 7 / 5);
    }
    return f;
}

}  // namespace

// The parameter is the colour depth, used both to write the frames and to work out what the
// emulator should show.
class PresenterDepth : public testing::TestWithParam<ColourDepth> {};

TEST_P(PresenterDepth, FullFrameShowsEveryGlyphAndAttribute) {
    Writer w(GetParam());
    Frame frame = every_glyph_and_attribute();
    // The frame fills the bottom right cell too, so a scroll caused by writing there would shift
    // the rows and fail the comparison.
    w.full(frame);
    VtScreen vt(80, 25);
    vt.feed(w.out);
    expect_screen(vt, frame, GetParam());
}

TEST_P(PresenterDepth, DiffsFromAnyFrameLeaveTheNextOne) {
    // A fixed seed gives the same frames on each run, so a failure can be repeated.
    std::mt19937 random(42);
    Writer w(GetParam());
    VtScreen vt(80, 25);
    Frame frame = every_glyph_and_attribute();
    w.full(frame);
    for (int step = 0; step < 60; ++step) {
        Frame next = frame;
        // Scattered cells, short spans and whole rows, as windows and bars change.
        int changes = static_cast<int>(random() % 40);
        for (int i = 0; i < changes; ++i) {
            // A span is 1 to 12 cells and may run over the end of a row into the next; only the
            // end of the screen cuts it. Its attribute is set throughout, while about a third of
            // its characters stay, so some cells change in colour alone.
            int at = static_cast<int>(random() % 2000), length = static_cast<int>(random() % 12) + 1;
            std::uint8_t attribute = static_cast<std::uint8_t>(random());
            for (int j = at; j < at + length && j < 2000; ++j) {
                if (random() % 3) next[j * 2] = static_cast<std::uint8_t>(random());
                next[j * 2 + 1] = attribute;
            }
        }
        w.update(frame, next);
        frame = next;
    }
    // The full frame and all 60 diffs are fed in one go and only the last frame is compared. An
    // error in an early step is seen if no later step paints over it.
    vt.feed(w.out);
    expect_screen(vt, frame, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Depths, PresenterDepth,
                         testing::Values(ColourDepth::Sixteen, ColourDepth::Eight, ColourDepth::Mono));

TEST(Presenter, DiffFindsRunsAndMergesShortGaps) {
    Frame a{}, b{};
    b[(2 * 80 + 10) * 2] = 'x';        // row 2: cells 10 and 13 (gap 2: merged)
    b[(2 * 80 + 13) * 2] = 'y';
    b[(2 * 80 + 40) * 2 + 1] = 0x1F;   // and 40 alone (gap 26)
    b[(24 * 80 + 79) * 2] = 'z';       // the last cell
    // A run is row, first column, length. Cells 10 to 13 make a length of 4, with the two
    // unchanged cells between them sent again; cell 40 counts although only its attribute differs.
    std::vector<pc::terminal::Run> want = {{2, 10, 4}, {2, 40, 1}, {24, 79, 1}};
    EXPECT_EQ(diff_runs(b, a, 3), want);
    EXPECT_TRUE(diff_runs(a, a, 3).empty());
}

TEST(Presenter, MovesTakeTheShortestForm) {
    struct MoveCase {
        int from_row, from_column, row, column;
        const char* want;
    };
    // Row and column -1 mean the position is unknown, so the move must be absolute; column 80 is
    // the pen just after a row's last cell. Terminal positions are 1-based, hence 4,9 is 5;10.
    // From column 10 to 15, ESC [5C is a byte shorter than ESC [16G.
    for (MoveCase c : {MoveCase{-1, -1, 0, 0, "\x1b[H"}, MoveCase{-1, -1, 4, 9, "\x1b[5;10H"},
                       MoveCase{3, 7, 3, 8, "\x1b[C"}, MoveCase{3, 7, 3, 0, "\r"},
                       MoveCase{3, 80, 4, 0, "\r\n"}, MoveCase{3, 70, 3, 5, "\x1b[6G"},
                       MoveCase{3, 10, 3, 15, "\x1b[5C"}, MoveCase{3, 2, 3, 2, ""},
                       MoveCase{3, 80, 9, 0, "\x1b[10H"}}) {
        Pen pen;
        pen.row = c.from_row;
        pen.column = c.from_column;
        std::string out;
        append_move(out, pen, c.row, c.column);
        EXPECT_EQ(out, c.want) << "from " << c.from_row << "," << c.from_column;
        // The pen must follow the move, since the next one is reckoned from it.
        EXPECT_EQ(pen.row, c.row);
        EXPECT_EQ(pen.column, c.column);
    }
}

// Centred, the screen's cells are moved by the margins; a move to the
// screen's first column is no longer a move to the terminal's.
TEST(Presenter, MovesAddTheOriginAndLeaveTheTerminalsFirstColumnAlone) {
    struct MoveCase {
        int from_row, from_column, row, column;
        Origin origin;
        const char* want;
    };
    // The origin is top, then left: cell 4,9 with margins 7 and 20 is terminal position 12;30.
    // Relative moves stay as they were. CR is right only with a left margin of 0, so {2, 0} keeps
    // CR LF while a margin of just one column needs ESC [2G.
    for (MoveCase c : {MoveCase{-1, -1, 0, 0, {7, 20}, "\x1b[8;21H"}, MoveCase{-1, -1, 4, 9, {7, 20}, "\x1b[12;30H"},
                       MoveCase{3, 7, 3, 8, {7, 20}, "\x1b[C"}, MoveCase{3, 7, 3, 0, {7, 20}, "\x1b[21G"},
                       MoveCase{3, 80, 4, 0, {7, 20}, "\x1b[12;21H"}, MoveCase{3, 10, 3, 15, {7, 20}, "\x1b[5C"},
                       MoveCase{3, 80, 9, 0, {2, 0}, "\x1b[12H"}, MoveCase{3, 80, 4, 0, {2, 0}, "\r\n"},
                       MoveCase{-1, -1, 0, 0, {2, 0}, "\x1b[3H"}, MoveCase{3, 70, 3, 0, {0, 1}, "\x1b[2G"}}) {
        Pen pen;
        pen.row = c.from_row;
        pen.column = c.from_column;
        std::string out;
        append_move(out, pen, c.row, c.column, c.origin);
        EXPECT_EQ(out, c.want) << "from " << c.from_row << "," << c.from_column << " origin " << c.origin.top
                               << "," << c.origin.left;
        // The pen stays in the screen's own cells, without the margins.
        EXPECT_EQ(pen.row, c.row);
        EXPECT_EQ(pen.column, c.column);
    }
}

TEST(Presenter, ALineOf16CellsChangingAttributeCostsAtMost36Bytes) {
    for (ColourDepth depth : {ColourDepth::Sixteen, ColourDepth::Eight}) {
        Writer w(depth);
        Frame a{};
        for (int i = 0; i < 2000; ++i) {
            // Letters take one byte each, so 16 of the 36 bytes are the cells themselves,
            // rewritten to change their colour; 20 remain for the move and the attribute.
            a[i * 2] = static_cast<std::uint8_t>('a' + i % 26);
            a[i * 2 + 1] = 0x17;
        }
        a[3999] = 0x5F;   // the message line's attribute was sent last
        w.full(a);
        Frame b = a;
        for (int i = 0; i < 16; ++i) b[(10 * 80 + 30 + i) * 2 + 1] = 0x1F;
        // The second update relies on the first: it starts with the pen just past the changed
        // cells and in their new attribute.
        EXPECT_LE(w.update(a, b), 36u);
        EXPECT_LE(w.update(b, a), 36u);
    }
}

TEST(Attributes, SgrStartsFromAResetOnlyWhenThatIsShorter) {
    Style blue_on_grey = style_for(0x71, ColourDepth::Sixteen);
    Style bright_blue_on_grey = style_for(0x79, ColourDepth::Sixteen);
    std::string out;
    // With false the terminal's present style is not known, so a reset and the full style are sent
    // even though both styles are equal. With true only the difference goes out: 94 for the bright
    // blue, and nothing for an equal style.
    append_sgr(out, blue_on_grey, false, blue_on_grey);
    EXPECT_EQ(out, "\x1b[0;34;47m");
    out.clear();
    append_sgr(out, blue_on_grey, true, bright_blue_on_grey);
    EXPECT_EQ(out, "\x1b[94m");
    out.clear();
    append_sgr(out, blue_on_grey, true, blue_on_grey);
    EXPECT_EQ(out, "");
    // Eight colours: bright is bold; blink is bit 7.
    Style s = style_for(0x9E, ColourDepth::Eight);
    EXPECT_TRUE(s.bold);
    EXPECT_TRUE(s.blink);
    // 0x9E has foreground 14. The bright bit went into bold, so the colour is 3 and not 11.
    EXPECT_EQ(s.fg, 3);   // yellow
    EXPECT_EQ(s.bg, 4);   // blue
}

TEST(Glyphs, TerminalsWithoutUtf8GetTheAlternateSetOrAsciiNeverMojibake) {
    // The string is made of pairs: the VT100 name of a line character, then the byte this terminal
    // wants for it. Here both are the same.
    const char* xterm_acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    Glyphs ascii = make_glyphs(false, xterm_acsc, "ANSI_X3.4-1968");
    for (int i = 0; i < 256; ++i)
        for (unsigned char c : ascii[i].bytes) EXPECT_LT(c, 0x80) << "byte " << i;
    EXPECT_EQ(ascii[0xC4].bytes, "q");   // ─
    // The flag matters as much as the byte: q is a line only while the alternate set is on, and a
    // plain letter otherwise.
    EXPECT_TRUE(ascii[0xC4].acs);
    EXPECT_EQ(ascii[0xC9].bytes, "l");   // ╔ drawn single
    EXPECT_EQ(ascii[0xB0].bytes, "a");   // ░ takes the checkerboard
    EXPECT_EQ(ascii[0xDB].bytes, "#");   // █: xterm's set has no block
    EXPECT_FALSE(ascii[0xDB].acs);
    EXPECT_EQ(ascii[0x82].bytes, "e");
    EXPECT_EQ(ascii['A'].bytes, "A");

    Glyphs latin1 = make_glyphs(false, "", "ISO-8859-1");
    EXPECT_EQ(latin1[0x82].bytes, "\xe9");   // é in the locale's own set
    EXPECT_EQ(latin1[0xC4].bytes, "-");      // no alternate set: plain stand-in

    // Read back through an 8-bit emulator, the line glyphs are real lines.
    Look look;
    // The strings switch the alternate set on and off: ESC ( 0 selects the line drawing characters
    // and ESC ( B goes back to ASCII.
    look.depth = ColourDepth::Sixteen;
    look.glyphs = &ascii;
    look.smacs = "\x1b(0";
    look.rmacs = "\x1b(B";
    Frame f{};
    // The letter x stands between two line glyphs on purpose of the switching: 0xB3 is also sent
    // as the byte x, so a missed switch either way would turn one into the other.
    const std::uint8_t shown[] = {0xC4, 'x', 0xB3, 0xDA, 0xC9, 0xB1, 0x82, 0xDB};
    for (std::size_t i = 0; i < sizeof shown; ++i) {
        f[i * 2] = shown[i];
        f[i * 2 + 1] = 0x07;
    }
    Pen pen;
    std::string out;
    std::vector<pc::terminal::Run> runs = {{0, 0, 8}};
    encode_runs(out, pen, look, f, runs);
    // The false makes the emulator read single bytes instead of UTF-8, as a terminal of this kind
    // would.
    VtScreen vt(80, 25, false);
    vt.feed(out);
    const char32_t want[] = {U'─', U'x', U'│', U'┌', U'┌', U'▒', U'e', U'#'};
    for (std::size_t i = 0; i < sizeof shown; ++i)
        EXPECT_EQ(static_cast<std::uint32_t>(vt.cell(static_cast<int>(i), 0).ch), static_cast<std::uint32_t>(want[i])) << i;
}

TEST(Presenter, NoticeWordsWrapToTheTerminalsWidth) {
    struct Case {
        const char* text;
        int columns, rows;
        std::string out;
    };
    // Nine columns just hold "press Esc", eight do not. Rows past the limit are dropped, a word
    // wider than the terminal is cut at its edge and its tail shares a row with the next word, and
    // zero columns give nothing. No line break follows the last row.
    const Case cases[] = {
        {"press Esc to leave", 80, 25, "press Esc to leave"},
        {"press Esc to leave", 9, 25, "press Esc\r\nto leave"},
        {"press Esc to leave", 8, 25, "press\r\nEsc to\r\nleave"},
        {"press Esc to leave", 8, 2, "press\r\nEsc to"},
        {"abcdefghij k", 4, 25, "abcd\r\nefgh\r\nij k"},
        {"ab", 1, 25, "a\r\nb"},
        {"ab", 0, 25, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap_words(c.text, c.columns, c.rows), c.out) << c.text << " in " << c.columns << "x" << c.rows;
}
