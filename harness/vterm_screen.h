// A real terminal emulator (libvterm) to read back what was drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

struct VtCell {
    char32_t ch = 0;      // 0 for an empty cell
    int fg = -1, bg = -1; // palette index, -1 for the terminal's default
    bool bold = false, underline = false, blink = false, reverse = false;
};

class VtScreen {
public:
    VtScreen(int columns, int rows, bool utf8 = true);
    ~VtScreen();
    VtScreen(const VtScreen&) = delete;
    VtScreen& operator=(const VtScreen&) = delete;

    void feed(std::string_view bytes);
    void resize(int columns, int rows);
    VtCell cell(int column, int row) const;   // 0-based
    // The row's characters as UTF-8, trailing blanks kept (empty = blank).
    std::string row_text(int row, int columns = 80) const;
    std::string text() const;                 // every row, for failure messages
    bool cursor_visible() const { return cursor_visible_; }
    // Where text first stands, 0-based, reading rows top down; false when nowhere.
    bool find(std::u32string_view text, int& column, int& row) const;
    void cursor(int& column, int& row) const;

private:
    VTerm* vt_;
    VTermScreen* screen_;
    int columns_, rows_;
    bool cursor_visible_ = true;
};

std::string utf8_of(char32_t ch);
