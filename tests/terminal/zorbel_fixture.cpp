#include "tests/terminal/zorbel_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

WorkFolder::WorkFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorbel-term-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a folder from " << pattern;
        return;
    }
    path_ = pattern;
    const fs::path examples = fs::path(ZORBEL_SOURCE_DIR) / "examples";
    for (const char* name : {"example.mnu", "ZORBEL.VID"}) fs::copy_file(examples / name, path_ / name);
}

WorkFolder::~WorkFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

void WorkFolder::write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string WorkFolder::read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ZorbelTerminal::ZorbelTerminal(const WorkFolder& folder, const ZorbelOptions& options)
    : ScreenProcess(options.columns, options.rows) {
    pty::Options o;
    o.argv = options.wrapper;
    o.argv.push_back(options.program.empty() ? std::string(ZORBEL_PATH) : options.program);
    o.argv.insert(o.argv.end(), options.arguments.begin(), options.arguments.end());
    // A test run inside tmux or screen must not pass that on.
    o.env = {"TERM=" + options.term, "LC_ALL=C.UTF-8", "NO_COLOR=", "TMUX=", "STY=",
             "ESCDELAY=", "ASAN_OPTIONS=detect_leaks=0"};
    o.env.insert(o.env.end(), options.env.begin(), options.env.end());
    o.columns = options.columns;
    o.rows = options.rows;
    o.stdout_path = options.stdout_path;
    o.cwd = folder.path();
    o.controlling_terminal = options.controlling_terminal;
    if (!pty::spawn(process, o)) ADD_FAILURE() << "cannot start " << o.argv.front();
}

bool ZorbelTerminal::wait_text(std::string_view text, int timeout_ms) {
    return wait_for([&] { return vt.text().find(text) != std::string::npos; }, timeout_ms);
}

bool ZorbelTerminal::wait_output(std::string_view text, int timeout_ms) {
    return wait_for([&] { return process.output.find(text) != std::string::npos; }, timeout_ms);
}

void ZorbelTerminal::settle(int ms) {
    wait_for([] { return false; }, ms);
}

int ZorbelTerminal::status() const {
    return WIFEXITED(process.wait_status) ? WEXITSTATUS(process.wait_status) : -1;
}

std::size_t ZorbelTerminal::count_output(std::string_view text) const {
    std::size_t count = 0;
    for (std::size_t at = process.output.find(text); at != std::string::npos;
         at = process.output.find(text, at + 1))
        ++count;
    return count;
}
