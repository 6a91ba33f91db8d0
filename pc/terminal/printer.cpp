#include "pc/terminal/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace pc::terminal {

namespace {

int g_printer_fd = -1;
pid_t g_printer_child = -1;

// A device that is there but busy or off line must not hang the open.
int printer_open_device(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string printer_find_command(const std::string& command) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + command;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

// lp reads the job from its standard input; what it says ("request id
// is ...") must not land on our screen.
bool printer_spawn(const std::string& program) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = -1;
    int rc = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[0]);
    if (rc != 0) {
        ::close(pipe_fds[1]);
        return false;
    }
    g_printer_fd = pipe_fds[1];
    g_printer_child = child;
    return true;
}

}  // namespace

bool printer_open_at(const Printer_Places& places) {
    printer_close_device();
    for (const std::string& device : places.devices) {
        g_printer_fd = printer_open_device(device);
        if (g_printer_fd >= 0) return true;
    }
    const std::string program = printer_find_command(places.command);
    return !program.empty() && printer_spawn(program);
}

bool printer_open_default() { return printer_open_at(Printer_Places{}); }

int printer_write_bytes(std::string_view bytes) {
    if (g_printer_fd < 0) return EBADF;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(g_printer_fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;   // EPIPE when lp has gone
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

void printer_close_device() {
    if (g_printer_fd >= 0) ::close(g_printer_fd);
    g_printer_fd = -1;
    if (g_printer_child > 0) {
        int status = 0;
        while (::waitpid(g_printer_child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    g_printer_child = -1;
}

}  // namespace pc::terminal
