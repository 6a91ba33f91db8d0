#include "menu/read_line.h"

bool Read_Line(Line_Stream& stream, std::string& buffer, std::size_t maximum) {
    buffer.clear();
    const std::string_view bytes = stream.Bytes;
    std::size_t& at = stream.Position;
    while (at < bytes.size()) {
        const char c = bytes[at];
        if (c == '\r') {
            ++at;
            return true;
        }
        if (c == '\n') {
            // The LF of a CR LF pair was ended by its CR already.
            const bool after_cr = at > 0 && bytes[at - 1] == '\r';
            ++at;
            if (!after_cr) return true;
            continue;
        }
        buffer.push_back(c);
        ++at;
        // The rest of a long line comes with the next call.
        if (buffer.size() >= maximum) return true;
    }
    if (!buffer.empty() && buffer.back() == '\x1a') buffer.pop_back();
    return false;
}
