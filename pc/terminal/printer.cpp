#include "pc/terminal/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace pc::terminal {

namespace {

int g_printer_fd = -1;
pid_t g_printer_child = -1;
int g_printer_errors = -1;   // lp's standard error, read when the job ends
int g_printer_wait_ms = 5000;

// A device that is there but busy or off line must not hang the open.
// 0 or the errno of the failure.
int printer_open_device(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    g_printer_fd = fd;
    return 0;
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

// lp reads the job from its standard input. What it says on standard output
// ("request id is ...") must not land on our screen; its standard error is
// kept in memory for the end of the job.
int printer_spawn(const std::string& program) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return errno;
    int errors = ::memfd_create("lp-errors", MFD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errors >= 0) posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    else posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = -1;
    int rc = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[0]);
    if (rc != 0) {
        ::close(pipe_fds[1]);
        if (errors >= 0) ::close(errors);
        return rc;
    }
    g_printer_fd = pipe_fds[1];
    g_printer_child = child;
    g_printer_errors = errors;
    return 0;
}

// The first line lp wrote to its standard error, as plain printable text.
std::string printer_first_error_line() {
    if (g_printer_errors < 0) return {};
    char buffer[512];
    ssize_t n = ::pread(g_printer_errors, buffer, sizeof buffer, 0);
    std::string line;
    for (ssize_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(buffer[i]);
        if (c == '\n') {
            if (line.find_first_not_of(' ') != std::string::npos) break;
            line.clear();
            continue;
        }
        line += (c >= 32 && c < 127) ? static_cast<char>(c) : c == '\t' ? ' ' : '?';
    }
    const std::size_t last = line.find_last_not_of(' ');
    line.erase(last == std::string::npos ? 0 : last + 1);
    return line;
}

void printer_pause_ms(long ms) {
    timespec pause{0, ms * 1000000L};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

std::string printer_span_text(int ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// Waits for lp to take the job; a job that lp did not take whole is a
// failure with lp's own words when it left any.
std::string printer_wait_lp() {
    int status = 0;
    pid_t done = 0;
    for (int waited = 0; done == 0; waited += 2) {
        done = ::waitpid(g_printer_child, &status, WNOHANG);
        if (done < 0 && errno == EINTR) done = 0;
        if (done < 0) return "lp could not be waited for";
        if (done == 0 && waited >= g_printer_wait_ms) {
            ::kill(g_printer_child, SIGKILL);
            while (::waitpid(g_printer_child, &status, 0) < 0 && errno == EINTR) {
            }
            return "lp did not finish within " + printer_span_text(g_printer_wait_ms);
        }
        if (done == 0) printer_pause_ms(2);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    std::string line = printer_first_error_line();
    if (!line.empty()) return line;
    if (WIFSIGNALED(status)) return "lp was ended by signal " + std::to_string(WTERMSIG(status));
    return "lp ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

int printer_open_at(const Printer_Places& places) {
    printer_close_device();
    g_printer_wait_ms = places.lp_wait_ms;
    // A device that is there but refuses us says more than "no such file".
    int failure = ENOENT;
    for (const std::string& device : places.devices) {
        const int error = printer_open_device(device);
        if (error == 0) return 0;
        if (failure == ENOENT) failure = error;
    }
    const std::string program = printer_find_command(places.command);
    if (program.empty()) return failure;
    return printer_spawn(program);
}

int printer_open_default() { return printer_open_at(Printer_Places{}); }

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

std::string printer_close_device() {
    std::string failure;
    if (g_printer_fd >= 0 && ::close(g_printer_fd) != 0 && errno != EINTR && g_printer_child < 0)
        failure = std::string("The printer device failed: ") + std::strerror(errno);
    g_printer_fd = -1;
    if (g_printer_child > 0) failure = printer_wait_lp();
    g_printer_child = -1;
    if (g_printer_errors >= 0) ::close(g_printer_errors);
    g_printer_errors = -1;
    return failure;
}

}  // namespace pc::terminal
