// The built zorbel on a pseudo-terminal, in a folder of its own, its screen
// read back through libvterm.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "harness/screen_process.h"
#include "tests/terminal/modes.h"

// A fresh folder holding the example menu and colour file; gone at the end.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, std::string_view bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

struct ZorbelOptions {
    std::vector<std::string> arguments = {};   // after the program name
    std::string program = {};                  // empty: zorbel
    std::vector<std::string> wrapper = {};     // a command that runs zorbel: its path follows
    std::vector<std::string> env = {};         // more NAME=VALUE pairs; NAME= removes
    std::string term = "xterm-256color";
    int columns = 80, rows = 25;
    std::string stdout_path = {};
    bool controlling_terminal = true;
};

class ZorbelTerminal : public ScreenProcess {
public:
    ZorbelTerminal(const WorkFolder& folder, const ZorbelOptions& options);
};

// After the end: the terminal's cursor, visible, where the shell's prompt
// will come (0-based), and the terminal's modes as they were.
void expect_shell_at(const ZorbelTerminal& t, int column, int row);
