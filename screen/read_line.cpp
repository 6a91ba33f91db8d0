#include "screen/read_line.h"

bool Read_Line_Place(Line_Stream& stream, std::size_t maximum, std::size_t& at, std::size_t& length) {
    const std::string_view bytes = stream.Bytes;
    std::size_t& next = stream.Position;
    // The LF of a CR LF pair was ended by its CR already.
    if (next < bytes.size() && bytes[next] == '\n' && next > 0 && bytes[next - 1] == '\r') ++next;
    at = next;
    length = 0;
    while (next < bytes.size()) {
        const char c = bytes[next++];
        if (c == '\r' || c == '\n') return true;
        // The rest of a long line comes with the next call.
        if (++length >= maximum) return true;
    }
    if (length > 0 && bytes[at + length - 1] == '\x1a') --length;
    return false;
}

bool Read_Line(Line_Stream& stream, std::string& buffer, std::size_t maximum) {
    std::size_t at = 0, length = 0;
    const bool more = Read_Line_Place(stream, maximum, at, length);
    buffer.assign(stream.Bytes.substr(at, length));
    return more;
}
