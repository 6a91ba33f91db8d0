// The line reader of the menu loader and the help viewer: one line at a
// time from bytes already in memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct Line_Stream {
    std::string_view Bytes;
    std::size_t Position = 0;
};

// One line into buffer, at most maximum characters; false when the stream
// has ended (buffer then holds whatever was read, possibly empty). A CR, an
// LF or a CR LF pair ends a line, so DOS, old Mac and Unix files read alike.
bool Read_Line(Line_Stream& stream, std::string& buffer, std::size_t maximum);
// The same line without copying it: its characters are Bytes[at, at + length).
bool Read_Line_Place(Line_Stream& stream, std::size_t maximum, std::size_t& at, std::size_t& length);
