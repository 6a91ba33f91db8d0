/*
 * Wraps libvterm so that bytes go in through feed and cells, text and the cursor are read back,
 * all 0-based. cell is the base of row_text and find, and text is built from row_text; columns_
 * and rows_ bound them and must follow the emulator's size. Cursor visibility arrives by callback
 * instead.
 */
#include "harness/vterm_screen.h"

#include <vterm.h>

namespace {

int vterm_screen_termprop(VTermProp prop, VTermValue* value, void* user) {
    // user is the address of cursor_visible_ that the constructor registered, so a VtScreen must
    // stay where it was built.
    if (prop == VTERM_PROP_CURSORVISIBLE) *static_cast<bool*>(user) = value->boolean;
    return 1;
}

const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, vterm_screen_termprop, nullptr, nullptr, nullptr, nullptr,
};

int vterm_screen_index(const VTermColor& colour, bool foreground) {
    // Tested first, because a default colour also carries an ordinary colour value. A direct RGB
    // colour has no palette index and gives -2.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return -2;
}

}  // namespace

// The lead byte tells the length and each further byte carries six bits: U+2588 becomes E2 96 88.
// A 0 gives a NUL byte, which is why callers put a blank in for empty cells.
std::string utf8_of(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

VtScreen::VtScreen(int columns, int rows, bool utf8) : columns_(columns), rows_(rows) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, utf8 ? 1 : 0);
    screen_ = vterm_obtain_screen(vt_);
    // Set before the reset, so that the cursor state it reports is received.
    vterm_screen_set_callbacks(screen_, &kCallbacks, &cursor_visible_);
    vterm_screen_reset(screen_, 1);
    // Eight-colour terminals show bold as bright, as xterm does.
    vterm_state_set_bold_highbright(vterm_obtain_state(vt_), 1);
}

// This frees the screen and state layers too, as they belong to the VTerm.
VtScreen::~VtScreen() { vterm_free(vt_); }

void VtScreen::feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

void VtScreen::resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    vterm_set_size(vt_, rows, columns);
}

VtCell VtScreen::cell(int column, int row) const {
    VTermScreenCell c{};
    VtCell out;
    if (!vterm_screen_get_cell(screen_, VTermPos{row, column}, &c)) return out;
    // Only the base character is kept; combining marks after it are left out.
    out.ch = c.chars[0];
    out.fg = vterm_screen_index(c.fg, true);
    out.bg = vterm_screen_index(c.bg, false);
    out.bold = c.attrs.bold;
    out.underline = c.attrs.underline != 0;
    out.blink = c.attrs.blink;
    out.reverse = c.attrs.reverse;
    return out;
}

std::string VtScreen::row_text(int row, int columns) const {
    std::string out;
    for (int column = 0; column < columns && column < columns_; ++column) {
        char32_t ch = cell(column, row).ch;
        out += utf8_of(ch ? ch : U' ');
    }
    return out;
}

std::string VtScreen::text() const {
    std::string out;
    // The bar shows where a row ends, and the break keeps a search from matching across rows.
    for (int row = 0; row < rows_; ++row) out += row_text(row, columns_) + "|\n";
    return out;
}

// An empty cell holds 0, not a blank, so a space in text matches only where one was written. When
// nothing is found, column and row have still been overwritten.
bool VtScreen::find(std::u32string_view text, int& column, int& row) const {
    const int length = static_cast<int>(text.size());
    for (row = 0; row < rows_; ++row)
        for (column = 0; column + length <= columns_; ++column) {
            int i = 0;
            while (i < length && cell(column + i, row).ch == text[static_cast<std::size_t>(i)]) ++i;
            if (i == length) return true;
        }
    return false;
}

void VtScreen::cursor(int& column, int& row) const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    column = pos.col;
    row = pos.row;
}
