/*
 * Makes a temporary folder with the example menu and colour file, then starts the program inside
 * it on a pseudo-terminal of the requested size. Tests declare the WorkFolder before the
 * ZorbelTerminal, so the terminal is destroyed first and the folder outlasts it.
 */
#include "tests/terminal/zorbel_fixture.h"

#include <unistd.h>

#include "pc/scripted/run_files.h"
#include "pc/scripted/temp_folder.h"

namespace fs = std::filesystem;

WorkFolder::WorkFolder() {
    path_ = pc::scripted::make_temp_folder("zorbel-term");
    if (path_.empty()) {
        // Fatal gtest assertions cannot be used in a constructor, so this records the failure and
        // returns with path_ empty.
        ADD_FAILURE() << "cannot make a folder under TMPDIR";
        return;
    }
    const fs::path examples = fs::path(ZORBEL_SOURCE_DIR) / "examples";
    for (const char* name : {"example.mnu", "ZORBEL.VID"}) fs::copy_file(examples / name, path_ / name);
}

WorkFolder::~WorkFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

void WorkFolder::write(const std::string& name, std::string_view bytes) const {
    pc::scripted::write_file(path_ / name, bytes);
}

std::string WorkFolder::read(const std::string& name) const { return pc::scripted::file_bytes(path_ / name); }

ZorbelTerminal::ZorbelTerminal(const WorkFolder& folder, const ZorbelOptions& options)
    : ScreenProcess(options.columns, options.rows) {
    pty::Options o;
    // The wrapper comes first: after {"/bin/sh", "-c", script}, the program's path becomes the
    // script's $0 and the arguments its $@.
    o.argv = options.wrapper;
    o.argv.push_back(options.program.empty() ? std::string(ZORBEL_PATH) : options.program);
    o.argv.insert(o.argv.end(), options.arguments.begin(), options.arguments.end());
    // A test run inside tmux or screen must not pass that on.
    o.env = {"TERM=" + options.term, "LC_ALL=C.UTF-8", "NO_COLOR=", "TMUX=", "STY=",
             "ESCDELAY=", "ASAN_OPTIONS=detect_leaks=0",
             // No colour file of the machine's or the user's decides a test.
             "XDG_CONFIG_HOME=" + (folder.path() / "config-home").string(),
             "XDG_CONFIG_DIRS=" + (folder.path() / "config-dirs").string()};
    // The caller's pairs follow the defaults, so a test's own setting comes later in the list.
    o.env.insert(o.env.end(), options.env.begin(), options.env.end());
    o.columns = options.columns;
    o.rows = options.rows;
    o.stdout_path = options.stdout_path;
    o.cwd = folder.path();
    o.controlling_terminal = options.controlling_terminal;
    if (!pty::spawn(process, o)) ADD_FAILURE() << "cannot start " << o.argv.front();
}

void expect_shell_at(const ZorbelTerminal& t, int column, int row) {
    // No cell is at -1, so a position left unset cannot match.
    int at_column = -1, at_row = -1;
    t.vt.cursor(at_column, at_row);
    EXPECT_EQ(at_column, column);
    EXPECT_EQ(at_row, row);
    EXPECT_TRUE(t.vt.cursor_visible());
    expect_modes_restored(t.process);
}
