#include "pc/terminal/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pc/pc.h"
#include "pc/terminal/input.h"
#include "pc/terminal/presenter.h"
#include "pc/terminal/tty.h"

extern char** environ;

namespace pc::terminal {

namespace {

// Read by printer_abandon_now, which may run in a signal handler.
volatile int g_printer_fd = -1;
volatile pid_t g_printer_group = -1;   // the program's own process group while it may hold the job
pid_t g_printer_child = -1;
int g_printer_errors = -1;   // lp's standard error, read when the job ends
int g_printer_wait_ms = 5000;
int g_printer_stall_ms = 5000;
std::int64_t g_printer_progress_us = 0;   // when the printer last took a byte
// The job goes into a pipe or FIFO, whose bytes not yet read can be counted;
// what they were when last counted, -1 for not counted since the last write.
bool g_printer_pipe = false;
int g_printer_unread = -1;
// How often a wait on a pipe counts what its reader has taken: a slow reader
// takes bytes long before it makes room for a write.
constexpr int kPrinterLookMs = 100;
// Programs that took their whole job and were left to finish when a key
// ended the wait for them; reaped when they have.
std::vector<pid_t> g_printer_left;
// A regular file as printer gets whole jobs or nothing: its size before
// this job, and what the job has written to it.
volatile bool g_printer_file = false;
volatile off_t g_file_before = 0;
volatile off_t g_file_written = 0;

// How a printer path's last component may be opened.
enum class Printer_Link { Follow, Never, Refused };

// In a sticky folder that anyone may write (such as /tmp), another user may
// have planted the name as a link to a file of ours: a link there is
// followed only when it belongs to us or to the folder's owner (the
// kernel's protected-symlinks rule, whatever the kernel's setting), and
// nothing else there is opened through a link that appears meanwhile.
// Elsewhere links are followed as ever.
Printer_Link printer_link_rule(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat dir {}, link {};
    if (::stat(folder.c_str(), &dir) != 0 || !(dir.st_mode & S_ISVTX) || !(dir.st_mode & S_IWOTH))
        return Printer_Link::Follow;
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return Printer_Link::Never;
    // The sticky bit keeps such a link where it is: nobody else may remove it.
    if (link.st_uid == ::geteuid() || link.st_uid == dir.st_uid) return Printer_Link::Follow;
    return Printer_Link::Refused;
}

// A device that is there but busy or off line must not hang the open, nor
// any write after it. 0 or the errno of the failure.
// Appending, so that a file receives one job after another.
int printer_open_device(const std::string& path, bool create) {
    const Printer_Link rule = printer_link_rule(path);
    if (rule == Printer_Link::Refused) return EACCES;
    const int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0) |
                      (rule == Printer_Link::Never ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), flags, 0666);
    // A link that appeared since it was looked at is not followed.
    if (fd < 0) return rule == Printer_Link::Never && errno == ELOOP ? EACCES : errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    g_file_before = st.st_size;
    g_file_written = 0;
    g_printer_file = S_ISREG(st.st_mode);
    g_printer_pipe = S_ISFIFO(st.st_mode);
    g_printer_unread = -1;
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
// kept in memory for the end of the job. It runs in a process group of its
// own, so that whatever it starts can be ended with it.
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
    // Our own ignored SIGPIPE and SIGXFSZ are not the program's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    int rc = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[0]);
    if (rc != 0) {
        ::close(pipe_fds[1]);
        if (errors >= 0) ::close(errors);
        return rc;
    }
    ::fcntl(pipe_fds[1], F_SETFL, ::fcntl(pipe_fds[1], F_GETFL) | O_NONBLOCK);
    g_printer_file = false;
    g_printer_pipe = true;
    g_printer_unread = -1;
    g_printer_child = child;
    g_printer_group = child;
    g_printer_errors = errors;
    g_printer_fd = pipe_fds[1];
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

std::string printer_span_text(int ms) {
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// One wait of a print job, at most timeout_ms (no limit when negative), on
// fd (none when -1) together with the terminal and the signal pipe: what is
// typed meanwhile is kept for the keyboard, a quit signal or a lost
// terminal ends the program here. True when fd is ready.
bool printer_wait(int fd, short events, int timeout_ms) {
    // A lone Esc is known only at its deadline: the wait ends then, so that
    // it can stop the job.
    const int decode_ms = tty_fd() >= 0 ? input_deadline_ms() : -1;
    if (decode_ms >= 0 && (timeout_ms < 0 || decode_ms < timeout_ms)) timeout_ms = decode_ms;
    pollfd fds[3] = {{fd, events, 0}, input_poll_entry(), {tty_signal_fd(), POLLIN, 0}};
    if (::poll(fds, 3, timeout_ms) <= 0) return false;
    if (fds[2].revents && pc::backend().signalled) pc::backend().signalled();
    if (fds[1].revents) input_take_pending();
    return fd >= 0 && fds[0].revents != 0;
}

// Esc typed while a job is on its way, taken from the keys; keys: how many
// other keys wait.
bool printer_escape_typed(std::size_t& keys) {
    keys = 0;
    return tty_fd() >= 0 && input_take_escape(keys);
}

// The bytes in the job's pipe that its reader has not taken; -1 when that
// cannot be told.
int printer_unread(int fd) {
    int unread = 0;
    return fd >= 0 && ::ioctl(fd, FIONREAD, &unread) == 0 ? unread : -1;
}

// A reader that takes bytes is progress, whether or not a write went in.
void printer_count_unread(int fd) {
    const int unread = printer_unread(fd);
    if (unread >= 0 && g_printer_unread >= 0 && unread < g_printer_unread) g_printer_progress_us = pc::monotonic_us();
    g_printer_unread = unread;
}

// Milliseconds left of the stall time after the last progress.
std::int64_t printer_left_ms(int stall_ms) {
    return (g_printer_progress_us + static_cast<std::int64_t>(stall_ms) * 1000 - pc::monotonic_us() + 999) / 1000;
}

// Programs left to finish that have, reaped.
void printer_reap_left() {
    std::erase_if(g_printer_left, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

// The screen shows what goes on before a print job waits.
void printer_show_screen() {
    if (tty_fd() >= 0) presenter_draw(false);
}

// Ended and Lost as waitpid says; Running: still running at the limit;
// Stopped: Esc stopped the job before the program had it all; Left: a key
// ended the wait for a program that had it all.
enum class Printer_End { Ended, Running, Lost, Stopped, Left };

// A descriptor that becomes readable when the child ends (Linux 5.3).
int printer_child_descriptor() { return static_cast<int>(::syscall(SYS_pidfd_open, g_printer_child, 0)); }

// Whether the program has ended: Ended, Lost, or Running.
Printer_End printer_child_ended(int& status) {
    const pid_t done = ::waitpid(g_printer_child, &status, WNOHANG);
    if (done == g_printer_child) return Printer_End::Ended;
    return done < 0 && errno != EINTR ? Printer_End::Lost : Printer_End::Running;
}

// Waits for lp to end, at most ms, without ever blocking the program.
Printer_End printer_wait_child(int& status, int ms) {
    const int pidfd = printer_child_descriptor();
    const std::int64_t deadline = pc::monotonic_us() + static_cast<std::int64_t>(ms) * 1000;
    Printer_End end = Printer_End::Running;
    for (;;) {
        end = printer_child_ended(status);
        if (end != Printer_End::Running) break;
        const std::int64_t left_ms = (deadline - pc::monotonic_us() + 999) / 1000;
        if (left_ms <= 0) break;
        // Without a descriptor for the child, look again now and then.
        printer_wait(pidfd, POLLIN, static_cast<int>(pidfd >= 0 ? left_ms : std::min<std::int64_t>(left_ms, 20)));
    }
    if (pidfd >= 0) ::close(pidfd);
    return end;
}

// lp's whole group ended and lp reaped; nothing of the job's programs is
// left running.
void printer_end_group() {
    if (g_printer_group > 0) ::kill(-g_printer_group, SIGKILL);
    if (g_printer_child > 0) {
        int status = 0;
        printer_wait_child(status, 1000);
    }
    g_printer_group = -1;
    g_printer_child = -1;
}

// Waits for lp to end once its input has ended; unread: a reading end of
// its pipe, for counting what it has not taken yet (-1 when none). While
// bytes wait there, lp must keep taking them: nothing taken for the wait
// time fails the job, and Esc stops it. Once lp has taken the whole job it
// is waited for as long as it runs; a key then ends the wait, and lp is
// left to finish.
Printer_End printer_wait_end(int unread_fd, int& status) {
    const int pidfd = printer_child_descriptor();
    g_printer_unread = -1;
    bool taken = false;                // the pipe has been found empty
    std::size_t keys_then = 0;         // the keys waiting when it was
    Printer_End end = Printer_End::Running;
    for (;;) {
        end = printer_child_ended(status);
        if (end != Printer_End::Running) break;
        std::size_t keys = 0;
        const bool escape = printer_escape_typed(keys);
        if (!taken && unread_fd >= 0 && printer_unread(unread_fd) == 0) {
            taken = true;
            keys_then = keys;
        }
        if (taken && (escape || keys > keys_then)) {
            end = Printer_End::Left;
            break;
        }
        if (escape) {
            end = Printer_End::Stopped;
            break;
        }
        int wait_ms = -1;
        if (!taken) {
            printer_count_unread(unread_fd);
            const std::int64_t left_ms = printer_left_ms(g_printer_wait_ms);
            if (left_ms <= 0) break;
            wait_ms = static_cast<int>(std::min<std::int64_t>(left_ms, unread_fd >= 0 ? kPrinterLookMs : left_ms));
        }
        // Without a descriptor for the child, look again now and then.
        if (pidfd < 0) wait_ms = wait_ms < 0 ? 20 : std::min(wait_ms, 20);
        printer_wait(pidfd, POLLIN, wait_ms);
    }
    if (pidfd >= 0) ::close(pidfd);
    return end;
}

// A reading end of the job's pipe, so that what the program has not taken
// can be counted once our writing end is closed; -1 when there is none.
int printer_reading_end(int fd) {
    if (fd < 0 || g_printer_child <= 0 || !g_printer_pipe) return -1;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// Waits for lp to take the job; a job that lp did not take whole is a
// failure with lp's own words when it left any, and whatever lp started
// is ended with it. A job stopped by Esc is dropped without a word.
std::string printer_wait_lp(int unread_fd) {
    int status = 0;
    const Printer_End end = printer_wait_end(unread_fd, status);
    const bool delivered = end == Printer_End::Ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (delivered || end == Printer_End::Left) {
        if (end == Printer_End::Left) g_printer_left.push_back(g_printer_child);
        g_printer_group = -1;
        g_printer_child = -1;
        return {};
    }
    if (end == Printer_End::Ended) g_printer_child = -1;
    printer_end_group();
    if (end == Printer_End::Stopped) return {};
    if (end == Printer_End::Running) return "lp did not finish within " + printer_span_text(g_printer_wait_ms);
    if (end == Printer_End::Lost) return "lp could not be waited for";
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
        // A planted link is never followed, not even to a program.
        if (printer_link_rule(value) == Printer_Link::Refused) {
            places.devices = {value};
            places.command.clear();
            return places;
        }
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
    printer_reap_left();
    g_printer_wait_ms = places.lp_wait_ms;
    g_printer_stall_ms = places.stall_ms;
    g_printer_progress_us = pc::monotonic_us();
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
    bool shown = false, said_ready = false;
    while (!bytes.empty()) {
        const ssize_t n = ::write(g_printer_fd, bytes.data(), bytes.size());
        if (n > 0) {
            g_printer_progress_us = pc::monotonic_us();
            g_printer_unread = -1;
            if (g_printer_file) g_file_written = g_file_written + n;
            bytes.remove_prefix(static_cast<std::size_t>(n));
            said_ready = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno != EAGAIN) return n < 0 ? errno : EIO;   // EPIPE when lp has gone
        if (g_printer_pipe) printer_count_unread(g_printer_fd);
        const std::int64_t left_ms = printer_left_ms(g_printer_stall_ms);
        if (left_ms <= 0) return ETIMEDOUT;
        if (!shown) printer_show_screen();
        shown = true;
        const int wait_ms = static_cast<int>(std::min<std::int64_t>(left_ms, g_printer_pipe ? kPrinterLookMs : left_ms));
        // A device that says it is ready and then takes nothing is asked
        // again a little later, not at once.
        if (said_ready) said_ready = printer_wait(-1, 0, std::min(wait_ms, 20));
        else said_ready = printer_wait(g_printer_fd, POLLOUT, wait_ms);
        std::size_t keys = 0;
        if (printer_escape_typed(keys)) return ECANCELED;
    }
    return 0;
}

std::string printer_close_device() {
    std::string failure;
    const int fd = g_printer_fd;
    const int unread_fd = printer_reading_end(fd);
    g_printer_fd = -1;
    g_printer_file = false;
    g_printer_pipe = false;
    g_file_written = 0;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR && g_printer_child < 0)
        failure = std::string("The printer device failed: ") + std::strerror(errno);
    if (g_printer_child > 0) failure = printer_wait_lp(unread_fd);
    if (unread_fd >= 0) ::close(unread_fd);
    printer_reap_left();
    g_printer_child = -1;
    g_printer_group = -1;
    if (g_printer_errors >= 0) ::close(g_printer_errors);
    g_printer_errors = -1;
    return failure;
}

void printer_cancel_device() {
    // Before lp's input ends, or lp would hand over what it has.
    printer_abandon_now();
    printer_end_group();
    printer_close_device();
}

void printer_abandon_now() {
    const pid_t group = g_printer_group;
    if (group > 0) ::kill(-group, SIGKILL);
    const int fd = g_printer_fd;
    const off_t written = g_file_written;
    g_file_written = 0;
    // Cut back only what this job wrote: when another program has appended
    // meanwhile, the file stays as it is.
    struct stat st {};
    if (g_printer_file && fd >= 0 && written > 0 && ::fstat(fd, &st) == 0 && st.st_size == g_file_before + written)
        (void)!::ftruncate(fd, g_file_before);   // a failure here leaves nothing more to do
}

}  // namespace pc::terminal
