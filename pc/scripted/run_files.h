// A program's run on the scripted PC with files in its folder, and the
// files read back: what tests and fuzz targets do around a run.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "pc/scripted/scripted.h"

namespace pc::scripted {

// Makes or replaces the file with exactly these bytes.
inline void write_file(const std::filesystem::path& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole file; nothing when it cannot be opened.
inline std::optional<std::string> read_file(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The whole file; empty when it cannot be opened.
inline std::string file_bytes(const std::filesystem::path& name) { return read_file(name).value_or(std::string()); }

// The names in a folder, sorted; none when it cannot be read.
inline std::vector<std::string> folder_names(const std::filesystem::path& folder = ".") {
    std::vector<std::string> names;
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator(folder, unreadable))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a program's main with its name and these arguments as argv; returns
// its status, also when it ended through pc::exit.
inline int run_main(int (*program_main)(int, const char* const*), const std::string& program,
                    const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{program.c_str()};
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    return run([&] { return program_main(static_cast<int>(argv.size()), argv.data()); });
}

}  // namespace pc::scripted
