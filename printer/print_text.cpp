// Texts and line ends to the printer, placed at print columns.
#include <string>

#include "printer/printer.h"

void Print_Text(std::string_view text, std::int16_t line_ends) {
    if (Print_Abort) return;
    for (char c : text) Print_Char(static_cast<std::uint8_t>(c));
    for (int i = 0; i < line_ends; ++i) {
        Print_Char(13);
        Print_Char(10);
    }
}

void Print_At_Column(std::int16_t column, std::int16_t line_ends, std::string_view text) {
    if (column <= 0) {
        Print_Abort = 0;
        // The head stands at the left margin whatever the last job left.
        Print_Char(13);
        Print_Column = 1;
        Print_Text(text, line_ends);
        return;
    }
    if (column < Print_Column) {
        // Back to the margin: the text prints over the start of this line.
        Print_Text("\r", 0);
        Print_Column = 1;
    }
    Print_Text(std::string(static_cast<std::size_t>(column - Print_Column), ' '), 0);
    Print_Column = line_ends > 0 ? 1 : static_cast<std::int16_t>(column + static_cast<int>(text.size()));
    Print_Text(text, line_ends);
}
