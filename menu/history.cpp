#include "menu/history.h"

#include <algorithm>
#include <string>

#include "screen/system.h"

std::array<std::int16_t, History_Levels> History;
std::array<std::uint8_t, History_File_Bytes> History_File_Copy;
std::int16_t Replaying;

namespace {

// One run's walk of the saved path.
struct History_Run {
    bool File_Read = false;   // the file is read once per run, even if it cannot be deleted
    int Path_Length = 0;      // levels in the saved path
    int Level = 0;            // levels handed out so far
};

History_Run g_history_run;

void history_from_copy() {
    for (int i = 0; i < History_Levels; ++i)
        History[i] = static_cast<std::int16_t>(History_File_Copy[2 * i] | History_File_Copy[2 * i + 1] << 8);
}

// Place (1-based) of the last nonzero entry, 0 when all are 0.
int history_last_entry() {
    for (int k = History_Levels; k >= 1; --k)
        if (History[k - 1] != 0) return k;
    return 0;
}

void history_read_file() {
    g_history_run.File_Read = true;
    if (!File_Exists(History_File_Name)) return;
    std::string bytes;
    if (Read_File_Head(History_File_Name, bytes, History_File_Bytes, true) == File_Result::Ok)
        std::copy_n(bytes.begin(), std::min(bytes.size(), History_File_Copy.size()), History_File_Copy.begin());
    // A folder that cannot be written would otherwise ask at every start.
    Delete_File_Quietly(History_File_Name);
    history_from_copy();
    g_history_run.Path_Length = history_last_entry();
}

}  // namespace

void History_Push(std::int16_t line_number) {
    std::copy_backward(History.begin(), History.end() - 1, History.end());
    History[0] = line_number;
}

void History_Pop(std::int16_t& line_number) {
    line_number = History[0];
    std::copy(History.begin() + 1, History.end(), History.begin());
    // A full path would otherwise keep its deepest entry twice, and a
    // replay would walk one level too far.
    History.back() = 0;
}

bool History_Save() {
    std::string bytes(History_File_Bytes, '\0');
    for (int i = 0; i < History_Levels; ++i) {
        const auto value = static_cast<std::uint16_t>(History[i]);
        bytes[2 * i] = static_cast<char>(value & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(value >> 8);
    }
    return Write_Whole_File(History_File_Name, bytes) == File_Result::Ok;
}

void History_Replay(std::int16_t& line_number) {
    if (!g_history_run.File_Read) history_read_file();
    ++g_history_run.Level;
    // Entries go out by place, the root's first: a 0 inside a damaged path
    // is handed out at its own level, where no line takes it and the walk
    // stops, so History stays the path walked.
    const int place = g_history_run.Path_Length - g_history_run.Level;
    if (place >= 1) {
        line_number = History[place];
        History[place] = 0;
        return;
    }
    line_number = place == 0 ? History[0] : 1;
    history_from_copy();
    Replaying = 0;
    std::int16_t discarded;
    History_Pop(discarded);
}

void History_Stop_Replay() {
    history_from_copy();
    Replaying = 0;
    // The levels above this one stay; this level's own choice and the
    // deeper ones go.
    std::int16_t discarded;
    for (int i = g_history_run.Level; i <= g_history_run.Path_Length; ++i) History_Pop(discarded);
}

std::int16_t Replay_Key() { return Replaying ? 13 : 0; }

void Reset_History() {
    History.fill(0);
    History_File_Copy.fill(0);
    Replaying = 0;
    g_history_run = {};
}
