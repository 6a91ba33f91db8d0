/*
 * Fills each line with whole words until the next no longer fits; size_notice puts its fixed
 * sentence through the same wrapping, so a terminal with few rows loses the end of the sentence
 * first.
 */
#include "pc/terminal/notice.h"

#include <algorithm>

namespace pc::terminal {

std::string wrap_words(std::string_view text, int columns, int rows) {
    std::string out;
    if (columns < 1 || rows < 1) return out;
    const auto width = static_cast<std::size_t>(columns);
    std::string line;
    int lines = 0;
    const auto finish = [&] {
        if (lines++ > 0) out += "\r\n";
        out += line;
        line.clear();
    };
    for (std::size_t at = 0; at < text.size() && lines < rows;) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        std::string_view word = text.substr(at, end - at);
        at = end + 1;
        while (!word.empty() && lines < rows) {
            const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
            // At width 5, "ab cdefgh" has room 5 - 3 = 2 after "ab", so that line is closed and
            // the long word starts afresh as "cdefg", then "h". An empty line has room for at
            // least one character, so the loop cannot stall.
            if (room == 0 || (word.size() > room && !line.empty())) {
                finish();
                continue;
            }
            if (!line.empty()) line += ' ';
            const std::size_t take = std::min(word.size(), room);
            line.append(word.substr(0, take));
            word.remove_prefix(take);
        }
    }
    if (!line.empty() && lines < rows) finish();
    return out;
}

std::string size_notice(int columns, int rows) {
    const std::string text = "Needs 80x25, this terminal is " + std::to_string(columns) + "x" +
                             std::to_string(rows) + ": enlarge it, or press Esc to leave.";
    return wrap_words(text, columns, rows);
}

}  // namespace pc::terminal
