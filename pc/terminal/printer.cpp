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
// Appending, so that a file receives one job after another.
int printer_open_device(const std::string& path, bool create) {
    const int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    int fd = ::open(path.c_str(), flags, 0666);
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
int printer_spawn(const std::string& program, const std::vector<std::string>& arguments) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return errno;
    int errors = ::memfd_create("lp-errors", MFD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errors >= 0) posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    else posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    int rc = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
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

// Waits for lp to end, at most the job's wait; one that takes longer is
// killed. False when it had to be killed or could not be waited for.
bool printer_reap(int& status) {
    pid_t done = 0;
    for (int waited = 0; done == 0; waited += 2) {
        done = ::waitpid(g_printer_child, &status, WNOHANG);
        if (done < 0 && errno == EINTR) done = 0;
        if (done < 0) return false;
        if (done == 0 && waited >= g_printer_wait_ms) {
            ::kill(g_printer_child, SIGKILL);
            while (::waitpid(g_printer_child, &status, 0) < 0 && errno == EINTR) {
            }
            return false;
        }
        if (done == 0) printer_pause_ms(2);
    }
    return true;
}

// Waits for lp to take the job; a job that lp did not take whole is a
// failure with lp's own words when it left any.
std::string printer_wait_lp() {
    int status = 0;
    if (!printer_reap(status)) {
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            return "lp did not finish within " + printer_span_text(g_printer_wait_ms);
        return "lp could not be waited for";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    std::string line = printer_first_error_line();
    if (!line.empty()) return line;
    if (WIFSIGNALED(status)) return "lp was ended by signal " + std::to_string(WTERMSIG(status));
    return "lp ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

// A value without blanks that names a file or device is where the bytes go
// (a new file when it names a folder's entry that is not there yet); any
// other value is a command and its arguments, split at blanks. A program
// file is always run, never written into.
Printer_Places printer_places_for(const char* setting) {
    Printer_Places places;
    const std::string value = setting ? setting : "";
    std::vector<std::string> words;
    std::size_t start = value.find_first_not_of(" \t");
    while (start != std::string::npos) {
        const std::size_t end = value.find_first_of(" \t", start);
        words.push_back(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : value.find_first_not_of(" \t", end);
    }
    if (words.empty()) return places;
    places.devices.clear();
    if (words.size() == 1 && words[0] == value) {
        struct stat st {};
        const bool there = ::stat(value.c_str(), &st) == 0;
        const bool program = there && S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0;
        if ((there && !program) || (!there && value.find('/') != std::string::npos)) {
            places.devices = {value};
            places.create = !there;
            places.command.clear();
            return places;
        }
    }
    places.command = std::move(words);
    return places;
}

int printer_open_at(const Printer_Places& places) {
    printer_close_device();
    g_printer_wait_ms = places.lp_wait_ms;
    // A device that is there but refuses us says more than "no such file".
    int failure = ENOENT;
    for (const std::string& device : places.devices) {
        const int error = printer_open_device(device, places.create);
        if (error == 0) return 0;
        if (failure == ENOENT) failure = error;
    }
    if (places.command.empty()) return failure;
    const std::string& name = places.command.front();
    const std::string program = name.find('/') != std::string::npos ? name : printer_find_command(name);
    if (program.empty()) return failure;
    return printer_spawn(program, places.command);
}

int printer_open_default() { return printer_open_at(printer_places_for(std::getenv(Printer_Setting))); }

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

void printer_cancel_device() {
    if (g_printer_child > 0) {
        // Before its input ends, or lp would hand over what it has.
        ::kill(g_printer_child, SIGTERM);
        if (g_printer_fd >= 0) ::close(g_printer_fd);
        g_printer_fd = -1;
        int status = 0;
        printer_reap(status);
        g_printer_child = -1;
    }
    printer_close_device();
}

}  // namespace pc::terminal
