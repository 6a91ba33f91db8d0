// Which processes are still running in a folder: a printer program and
// whatever it started run where zorbel was started (or where the test
// sent them), so a test finds every one of them by its working folder,
// whatever became of its parent or its process group.
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// The live processes (zombies are not) whose working folder is folder.
inline std::vector<pid_t> Processes_In(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<pid_t> found;
    std::error_code error;
    const fs::path wanted = fs::canonical(folder, error);
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (pid == ::getpid()) continue;
        std::error_code ignored;
        if (fs::read_symlink(entry.path() / "cwd", ignored) != wanted) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') continue;
        found.push_back(pid);
    }
    return found;
}

// Empty once nothing runs in folder any more, else what still runs after
// timeout_ms (a killed process takes a moment to go).
inline std::vector<pid_t> Processes_Left_In(const std::filesystem::path& folder, int timeout_ms = 3000) {
    std::vector<pid_t> left = Processes_In(folder);
    for (int waited = 0; !left.empty() && waited < timeout_ms; waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        left = Processes_In(folder);
    }
    return left;
}

// Ends what a failing test left running there.
inline void Kill_Processes_In(const std::filesystem::path& folder) {
    for (pid_t pid : Processes_In(folder)) ::kill(pid, SIGKILL);
}
