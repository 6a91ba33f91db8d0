// The whole menu program on the scripted PC. The input is four parts
// joined by Fuzz_Part_Separator: the menu file, ZORBEL.HST, ZORBEL.VID and
// the key stream (fuzz_support.h); an empty history or video part means no
// such file.
//
// Properties: the status is 0-255, and nonzero only when the last key
// taken was an Enter (the ending of a run out of keys is 0); no file but
// the three is left in the folder and the menu and video files are
// unchanged; a history file the run wrote is 80 bytes of a path no deeper
// than the levels walked, and a new start on it with one Enter makes the
// same choice and writes the same file.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "menu/history.h"
#include "menu/zorbel.h"

namespace {

const std::string Program_Menu = "menu.mnu";
const std::string Program_History(History_File_Name);
const std::string Program_Video = "ZORBEL.VID";

int program_run() { return pc::scripted::run_main(Zorbel_Main, "zorbel", {Program_Menu}); }

// Levels of a saved path: its nonzero entries from the deepest down.
int program_path_levels(std::string_view bytes) {
    int levels = 0;
    for (std::size_t i = 0; i + 1 < bytes.size() && i < History_File_Bytes; i += 2)
        if (bytes[i] != 0 || bytes[i + 1] != 0) levels = static_cast<int>(i / 2) + 1;
    return levels;
}

// A path as History_Save writes it: 80 bytes, positive line numbers from
// the deepest choice up, zeros behind them; no deeper than walked.
void program_check_saved_path(std::string_view bytes, int walked) {
    FUZZ_CHECK(bytes.size() == History_File_Bytes, "the history file is 80 bytes");
    int levels = 0;
    bool ended = false;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto entry = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                     static_cast<std::uint8_t>(bytes[i + 1]) << 8);
        if (entry == 0) {
            ended = true;
            continue;
        }
        FUZZ_CHECK(!ended, "no line number after the path's end");
        FUZZ_CHECK(entry > 0, "a saved line number is a line");
        ++levels;
    }
    FUZZ_CHECK(levels >= 1, "a saved path holds the chosen line");
    FUZZ_CHECK(levels <= walked, "the saved path is no deeper than the levels walked");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz_Input input{std::string_view(reinterpret_cast<const char*>(data), size)};
    const std::string_view menu = input.Part(Fuzz_Part_Separator);
    const std::string_view history = input.Part(Fuzz_Part_Separator);
    const std::string_view video = input.Part(Fuzz_Part_Separator);
    const std::string_view key_bytes = input.rest;

    pc::scripted::start();
    pc::scripted::write_file(Program_Menu, menu);
    if (!history.empty()) pc::scripted::write_file(Program_History, history);
    if (!video.empty()) pc::scripted::write_file(Program_Video, video);
    const std::vector<Fuzz_Key> keys = Fuzz_Push_Keys(key_bytes);

    const int status = program_run();
    const bool ran_out = pc::scripted::exhausted();
    const std::size_t taken = Fuzz_Keys_Taken(keys);
    FUZZ_CHECK(status >= 0 && status <= 255, "the status is 0-255");
    FUZZ_CHECK(!ran_out || status == 0, "a run out of keys ends with status 0");
    const bool after_enter = taken > 0 && !keys[taken - 1].idle_ms && keys[taken - 1].code == Key_Enter;
    FUZZ_CHECK(status == 0 || (!ran_out && after_enter), "a nonzero status comes right after Enter");

    std::set<std::string> expected = {Program_Menu};
    if (!video.empty()) expected.insert(Program_Video);
    const std::optional<std::string> saved = pc::scripted::read_file(Program_History);
    if (saved) expected.insert(Program_History);
    FUZZ_CHECK(pc::scripted::folder_names() == std::vector<std::string>(expected.begin(), expected.end()),
               "no other file is left in the folder");
    FUZZ_CHECK(pc::scripted::read_file(Program_Menu) == std::string(menu), "the menu file is only read");
    if (!video.empty()) FUZZ_CHECK(pc::scripted::read_file(Program_Video) == std::string(video), "the video file is only read");

    // A file this run wrote: a new history, or a changed one.
    const bool written = saved && (history.empty() || *saved != history);
    FUZZ_CHECK(status == 0 || written || (saved && *saved == history), "a chosen line leaves its path");
    if (!saved || (!written && status == 0)) return 0;
    int enters = 0;
    for (std::size_t i = 0; i < taken; ++i) enters += !keys[i].idle_ms && keys[i].code == Key_Enter;
    program_check_saved_path(*saved, enters + program_path_levels(history));

    // The next start walks the path again and Enter makes the same choice.
    pc::scripted::start({.own_directory = false});
    pc::scripted::push_key(Key_Enter);
    const int again = program_run();
    FUZZ_CHECK(!pc::scripted::exhausted(), "the saved path leads to the chosen line");
    FUZZ_CHECK(again == status, "Enter after the replay repeats the choice");
    FUZZ_CHECK(pc::scripted::read_file(Program_History) == saved, "the repeated choice saves the same path");
    return 0;
}
