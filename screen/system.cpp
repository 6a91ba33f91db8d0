// The DOS services that the rest of the system reaches through the library.
#include "screen/system.h"

#include <optional>

#include "pc/cp437.h"
#include "pc/pc.h"

// The count starts again at midnight, so a span measured across it needs Ticks_Per_Day added to
// the later reading.
std::uint32_t Bios_Ticks() { return pc::ticks(); }

// All three values come from one reading of the clock, so they belong to the same day. A separate
// Dos_Time call reads the clock again and may already fall after midnight.
void Dos_Date(int& year, int& month, int& day) {
    pc::LocalTime t = pc::local_time();
    year = t.year;
    month = t.month;
    day = t.day;
}

void Dos_Time(int& hour, int& minute, int& second, int& hundredths) {
    pc::LocalTime t = pc::local_time();
    hour = t.hour;
    minute = t.minute;
    second = t.second;
    hundredths = t.hundredths;
}

std::int64_t Calendar_Time() { return pc::calendar_seconds(); }

File_Result Read_Whole_File(std::string_view name, std::string& out, std::size_t cap,
                            bool state_file) {
    return pc::read_file(name, out, cap, state_file);
}

File_Result Read_File_Head(std::string_view name, std::string& out, std::size_t bytes,
                           bool state_file) {
    return pc::read_file_head(name, out, bytes, state_file);
}

File_Result Read_Text_File(std::string_view name, std::string& out, std::size_t cap, bool regular_only,
                           std::size_t* not_utf8_at) {
    // Set before the read, so that a file that fails to open also leaves npos rather than the
    // caller's old value.
    if (not_utf8_at) *not_utf8_at = std::string_view::npos;
    const File_Result result = Read_Whole_File(name, out, cap, regular_only);
    if (result != File_Result::Ok) return result;
    // With no converted text, out still holds the file's own bytes, and the place found by
    // utf8_invalid_at is counted in those same bytes. The result stays Ok either way: bytes that
    // are not UTF-8 are no error here.
    if (std::optional<std::string> text = pc::utf8_to_cp437(out)) out = std::move(*text);
    else if (not_utf8_at) *not_utf8_at = pc::utf8_invalid_at(out);
    return result;
}

File_Result Write_Whole_File(std::string_view name, std::string_view data, bool regular_only) {
    return pc::write_file_atomic(name, data, regular_only);
}

bool Delete_File(std::string_view name) { return pc::delete_file(name); }
bool Delete_File_Quietly(std::string_view name) { return pc::delete_file_quietly(name); }
bool File_Exists(std::string_view name) { return pc::file_exists(name); }

void Write_Stdout(std::string_view text) { pc::write_stdout(text); }
void Write_Stdout_Message(std::string_view text) { pc::write_stdout_message(text); }
bool Stdout_Is_Screen() { return pc::stdout_is_screen(); }
void Write_Stderr_Line(std::string_view text) { pc::write_stderr_line(text); }
// Fatal_Message ends with this call and is itself declared never to return, so control must not
// come back from here.
void Exit_Program(int status) { pc::exit(status); }
