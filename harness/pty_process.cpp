/*
 * Runs a program on a pseudo-terminal, collects what it writes and measures what it used. spawn
 * forks it, and the calls after that share one Process: read_some adds to output and answers
 * status requests, and read_until and wait_exit loop around it. pty_reap collects the exit status
 * and sets pid back to -1, which tells kill and wait_exit that nothing is left to wait for.
 */
#include "harness/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace pty {

namespace {

// The name keeps its '=', which every override must have: TERM=xterm replaces an inherited
// TERM=vt100 but leaves TERMINFO=x alone. Of two overrides for one name the later wins.
std::vector<std::string> pty_environment(const std::vector<std::string>& overrides) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& o : overrides) {
        std::string name = o.substr(0, o.find('=') + 1);
        std::erase_if(env, [&](const std::string& v) { return v.starts_with(name); });
        if (o.size() > name.size()) env.push_back(o);
    }
    return env;
}

// With WNOHANG a program still running leaves p untouched. The usage includes descendants the
// child has waited for, so a program behind pty_detach is counted too.
bool pty_reap(Process& p, int options) {
    rusage usage{};
    int status = 0;
    pid_t r = wait4(p.pid, &status, options, &usage);
    if (r != p.pid) return false;
    p.wait_status = status;
    p.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    p.max_rss_kb = usage.ru_maxrss;
    // A reaped pid may be given to another process, so it must not be signalled again.
    p.pid = -1;
    return true;
}

// In the forked child: the program goes on in a grandchild that leads a
// session of its own, and the child ends as the grandchild does.
void pty_detach() {
    pid_t program = fork();
    if (program == 0) {
        setsid();
        return;
    }
    int status = 0;
    if (program < 0 || waitpid(program, &status, 0) != program) std::_Exit(126);
    if (WIFSIGNALED(status)) {
        // Dying of the same signal hands the caller the wait status the program itself had.
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

// Answers each status request in what came, as the terminal does once it
// has taken all that stood before it.
void pty_answer_status(Process& p) {
    static constexpr std::string_view kAsk = "\x1b[5n";
    if (!p.answers_status) return;
    for (std::size_t at = p.output.find(kAsk, p.status_scanned); at != std::string::npos;
         at = p.output.find(kAsk, at + 1))
        send(p, "\x1b[0n");
    // The last three bytes are searched again, as a request may be split between two reads: after
    // 10 bytes the next search starts at 7. Three bytes cannot hold a whole request, so none is
    // answered twice.
    p.status_scanned = p.output.size() < kAsk.size() ? 0 : p.output.size() - kAsk.size() + 1;
}

}  // namespace

std::int64_t now_us() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

Process::~Process() {
    kill(*this);
    if (master >= 0) ::close(master);
}

bool spawn(Process& p, const Options& options) {
    std::vector<std::string> env = pty_environment(options.env);
    std::vector<char*> argv, envp;
    // These pointers lead into options and env, so both must stay unchanged until execve.
    for (const std::string& a : options.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    winsize size{};
    size.ws_col = static_cast<unsigned short>(options.columns);
    size.ws_row = static_cast<unsigned short>(options.rows);
    p.start_us = now_us();
    p.answers_status = options.answers_status;
    pid_t pid = forkpty(&p.master, nullptr, nullptr, &size);
    if (pid < 0) return false;
    if (pid == 0) {
        // The folder changes first, so a relative stdout_path is opened inside it.
        if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) std::_Exit(126);
        if (!options.stdout_path.empty()) {
            int fd = ::open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) dup2(fd, STDOUT_FILENO);
        }
        if (!options.controlling_terminal) pty_detach();
        // No PATH search happens here: argv[0] must be the program's path.
        execve(argv[0], argv.data(), envp.data());
        std::_Exit(127);
    }
    p.pid = pid;
    // Programs started later must not inherit the master, or closing it here would not hang up the
    // terminal.
    fcntl(p.master, F_SETFD, FD_CLOEXEC);
    return true;
}

// A return of 0 may be a timeout, an interruption or the end; p.eof tells the end apart.
std::size_t read_some(Process& p, int timeout_ms) {
    if (p.master < 0 || p.eof) return 0;
    pollfd fd{p.master, POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) <= 0) return 0;
    char buffer[65536];
    ssize_t n = ::read(p.master, buffer, sizeof buffer);
    if (n <= 0) {
        // EIO: every slave descriptor is closed, the program has ended.
        if (n == 0 || errno != EINTR) p.eof = true;
        return 0;
    }
    p.output.append(buffer, static_cast<std::size_t>(n));
    p.chunks.push_back({now_us() - p.start_us, p.output.size()});
    pty_answer_status(p);
    return static_cast<std::size_t>(n);
}

bool read_until(Process& p, const std::function<bool()>& done, int timeout_ms) {
    std::int64_t deadline = now_us() + static_cast<std::int64_t>(timeout_ms) * 1000;
    while (!done()) {
        std::int64_t left = deadline - now_us();
        if (left <= 0 || p.eof) return done();
        // Rounded up, so that 400 microseconds left wait 1 ms instead of polling with 0 in a busy
        // loop.
        read_some(p, static_cast<int>((left + 999) / 1000));
    }
    return true;
}

// A write may take only part of the bytes, so the rest is tried again; an error other than an
// interruption drops it.
void send(Process& p, std::string_view bytes) {
    while (!bytes.empty() && p.master >= 0) {
        ssize_t n = ::write(p.master, bytes.data(), bytes.size());
        if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
        else if (!(n < 0 && errno == EINTR)) return;
    }
}

void resize(Process& p, int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ioctl(p.master, TIOCSWINSZ, &size);   // the kernel sends SIGWINCH
}

void close_terminal(Process& p) {
    if (p.master >= 0) ::close(p.master);
    // With -1 here send and read_some do nothing, and the destructor does not close the descriptor
    // twice.
    p.master = -1;
}

bool wait_exit(Process& p, int timeout_ms) {
    if (p.pid < 0) return true;
    // The pidfd becomes readable when the program ends, which wakes the poll. Should it be -1,
    // poll passes over it and the end is noticed after output or at the deadline.
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, p.pid, 0));
    std::int64_t deadline = now_us() + static_cast<std::int64_t>(timeout_ms) * 1000;
    bool ended = false;
    for (;;) {
        if (pty_reap(p, WNOHANG)) {
            ended = true;
            break;
        }
        std::int64_t left = deadline - now_us();
        if (left <= 0) break;
        // Keep reading so a program writing its last frame never blocks.
        pollfd fds[2] = {{pidfd, POLLIN, 0}, {p.eof ? -1 : p.master, POLLIN, 0}};
        ::poll(fds, 2, static_cast<int>((left + 999) / 1000));
        // A hang-up counts as well: read_some then sets eof, which takes the master out of the
        // next poll.
        if (fds[1].revents) read_some(p, 0);
    }
    if (pidfd >= 0) ::close(pidfd);
    while (!p.eof && read_some(p, 0) > 0) {
    }
    return ended;
}

void kill(Process& p) {
    // Needed before the signal: kill with pid -1 would reach every process the caller may signal.
    if (p.pid < 0) return;
    ::kill(p.pid, SIGKILL);
    pty_reap(p, 0);
}

bool sample(pid_t pid, Usage& usage) {
    // schedstat counts nanoseconds on the CPU; stat only 10 ms ticks.
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    long long run_ns = -1;
    bool fine = static_cast<bool>(schedstat >> run_ns);
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    // Fields after the command name (which may hold blanks) in parentheses.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    // Counting starts at field 3, the first after the name; 14 and 15 are user and system ticks,
    // so 120 and 30 at 100 ticks a second make 1.5 seconds.
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stol(field);
    usage.cpu_seconds = fine ? static_cast<double>(run_ns) / 1e9
                             : static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) usage.vm_hwm_kb = std::stol(line.substr(6));
        else if (line.starts_with("voluntary_ctxt_switches:")) usage.wakeups = std::stol(line.substr(24));
    return true;
}

}  // namespace pty
