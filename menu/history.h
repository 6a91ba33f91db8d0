// The path of line numbers that led to the chosen line, kept in ZORBEL.HST
// so that the next start reopens the menu where the user left it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

constexpr int History_Levels = 40;
constexpr int History_File_Bytes = History_Levels * 2;
constexpr std::string_view History_File_Name = "ZORBEL.HST";

// Entry 1 (History[0]) is the deepest choice; empty entries are 0.
extern std::array<std::int16_t, History_Levels> History;
extern std::array<std::uint8_t, History_File_Bytes> History_File_Copy;
extern std::int16_t Replaying;

void History_Push(std::int16_t line_number);
void History_Pop(std::int16_t& line_number);
// Whole or not at all; false when the file could not be written.
bool History_Save();
// The saved line number for the level being opened.
void History_Replay(std::int16_t& line_number);
// Ends a replay early, at the level just handed out, leaving History as if
// the user had walked there by hand.
void History_Stop_Replay();
// Pending-key hook: Enter while a saved path is being walked.
std::int16_t Replay_Key();
// Everything back to program start.
void Reset_History();
