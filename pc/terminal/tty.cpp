#include "pc/terminal/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace pc::terminal {

namespace {

int g_fd = -1;
int g_pipe[2] = {-1, -1};
termios g_saved{};
termios g_raw{};
std::atomic<bool> g_active{false};
// The setup and reset bytes, fixed before any handler can run.
char g_setup[128];
std::size_t g_setup_length = 0;
char g_reset[256];
std::size_t g_reset_length = 0;
bool g_reports = false;   // restore drains the mouse reports on their way

volatile std::sig_atomic_t g_signalled = 0;   // the self-pipe has bytes
volatile std::sig_atomic_t g_quit = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_continued = 0;
// Counts every SIGCONT, so a stop can tell that its job was continued
// while it was still giving the terminal back.
volatile std::sig_atomic_t g_continue_count = 0;

// What a handler that ends the program undoes before the terminal.
void (*g_abandon)() = nullptr;

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Async-signal-safe. A terminal that takes nothing for a second is given up.
void tty_write_raw(const char* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = ::write(g_fd, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{g_fd, POLLOUT, 0};
            if (::poll(&p, 1, 1000) == 0) break;
        } else if (!(n < 0 && errno == EINTR)) {
            break;
        }
    }
}

std::int64_t tty_now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Pre: reporting is off (the reset bytes are written) and the modes are
// still raw. The terminal answers a status request (CSI 5 n) with CSI 0 n
// (or 3 n) after all it sent before: read byte by byte up to that answer,
// so nothing after it is taken from the next program, and drop the rest.
// Without ask (Ctrl+Z, where a calling script's shell may take the
// terminal back at any moment and would read a late answer) read what
// comes until kStopQuietMs pass without a byte. Only in the foreground: a
// read from the background fails. Async-signal-safe.
void tty_drain_reports(bool ask) {
    if (tcgetpgrp(g_fd) != getpgrp()) return;
    static constexpr char kAsk[] = "\x1b[5n";
    if (ask) tty_write_raw(kAsk, sizeof kAsk - 1);
    const std::int64_t end = tty_now_ms() + kStatusWaitMs;
    int matched = 0;   // 1: ESC, 2: ESC [, 3: ESC [ and digits
    for (;;) {
        const std::int64_t left = end - tty_now_ms();
        if (left <= 0) return;
        pollfd p{g_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(ask ? left : std::min<std::int64_t>(left, kStopQuietMs)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        char c;
        const ssize_t n = ::read(g_fd, &c, 1);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;   // the terminal is gone, or the shell has it
        if (c == '\x1b') matched = 1;
        else if (matched == 1 && c == '[') matched = 2;
        else if (matched >= 2 && c >= '0' && c <= '9') matched = 3;
        else if (matched == 3 && c == 'n' && ask) return;
        else matched = 0;
    }
}

// tty_restore, asking the terminal for its status or not.
void tty_give_back(bool ask) {
    if (!g_active.exchange(false)) return;
    // Ctrl+Z stops the calling script too, and its shell may take the
    // terminal back before this runs: restore from the background rather
    // than be stopped by SIGTTOU half way (or by SIGTTIN: a read from the
    // background then fails, and the drain ends).
    sigset_t background, old;
    sigemptyset(&background);
    sigaddset(&background, SIGTTOU);
    sigaddset(&background, SIGTTIN);
    sigprocmask(SIG_BLOCK, &background, &old);
    tty_write_raw(g_reset, g_reset_length);
    if (g_reports) tty_drain_reports(ask);
    tcsetattr(g_fd, TCSANOW, &g_saved);
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// Raw modes and the setup bytes; async-signal-safe.
void tty_take_again() {
    tcsetattr(g_fd, TCSANOW, &g_raw);
    tty_write_raw(g_setup, g_setup_length);
}

void tty_wake() {
    int saved = errno;
    char byte = 1;
    g_signalled = 1;
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void tty_set_handler(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

// A login menu's caller says `trap '' INT QUIT TSTP` so that the keys cannot
// end or stop the menu: a signal it ignores stays ignored. SIGTERM is not
// the keyboard's and always ends the program cleanly.
void tty_set_unless_ignored(int signal, void (*handler)(int), int flags) {
    struct sigaction inherited {};
    if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) return;
    tty_set_handler(signal, handler, flags);
}

// A second quit signal means the program is not reaching a wait: leave now.
void tty_on_quit(int signal) {
    if (g_quit) {
        g_abandon();
        tty_restore();
        _exit(0);
    }
    g_quit = signal;
    tty_wake();
}

void tty_on_resize(int) {
    g_resized = 1;
    tty_wake();
}

void tty_on_continue(int) {
    g_continue_count = g_continue_count + 1;
    if (g_active.load()) tty_take_again();
    g_continued = 1;
    tty_wake();
}

// Give the terminal back, stop, and take it again when continued.
void tty_on_stop(int) {
    int saved = errno;
    const std::sig_atomic_t continues = g_continue_count;
    bool was_active = g_active.load();
    tty_give_back(false);
    // A shell that already said fg (the calling script stopped first) has
    // sent its SIGCONT: stopping now would stop for good.
    if (g_continue_count == continues) {
        tty_set_handler(SIGTSTP, SIG_DFL, 0);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTSTP);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        raise(SIGTSTP);
        // Continued.
        tty_set_handler(SIGTSTP, tty_on_stop, SA_RESTART);
    }
    if (was_active) {
        tty_take_again();
        g_active.store(true);
    }
    g_continued = 1;
    tty_wake();
    errno = saved;
}

// Only async-signal-safe steps, then the default action so the crash shows.
void tty_on_crash(int signal) {
    g_abandon();
    tty_restore();
    tty_set_handler(signal, SIG_DFL, 0);
    raise(signal);
}

}  // namespace

bool tty_open(std::string& error) {
    // An open file description of our own, so that it may be non-blocking
    // (a wait for the terminal to take a frame reads the keys meanwhile)
    // without the shell's sharing that.
    constexpr int flags = O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    g_fd = ::open("/dev/tty", flags);
    if (g_fd < 0 && isatty(STDIN_FILENO)) {
        const char* name = ttyname(STDIN_FILENO);
        if (name) g_fd = ::open(name, flags);
        // Else the shell's own description, left blocking.
        if (g_fd < 0) g_fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    }
    if (g_fd < 0) {
        error = "no terminal to draw on";
        return false;
    }
    if (tcgetattr(g_fd, &g_saved) != 0) {
        error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    return true;
}

int tty_fd() { return g_fd; }

bool tty_is_ours(int fd) {
    struct stat a {}, b {};
    if (!isatty(fd) || fstat(fd, &a) != 0 || fstat(g_fd, &b) != 0) return false;
    if (a.st_rdev == b.st_rdev) return true;
    // Opened as /dev/tty, our terminal shows /dev/tty's own device numbers:
    // fd is the same terminal when it is the controlling one of our session.
    const pid_t session = tcgetsid(fd);
    return session != -1 && session == getsid(0);
}

void tty_set_bytes(std::string_view setup, std::string_view reset, bool reports) {
    g_reports = reports;
    g_setup_length = std::min(setup.size(), sizeof g_setup);
    std::memcpy(g_setup, setup.data(), g_setup_length);
    g_reset_length = std::min(reset.size(), sizeof g_reset);
    std::memcpy(g_reset, reset.data(), g_reset_length);
}

void tty_install_signals(void (*abandon)()) {
    g_abandon = abandon;
    for (int s : kQuitSignals) {
        if (s == SIGTERM) tty_set_handler(s, tty_on_quit, 0);
        else tty_set_unless_ignored(s, tty_on_quit, 0);
    }
    for (int s : kCrashSignals) tty_set_handler(s, tty_on_crash, SA_NODEFER);
    tty_set_handler(SIGWINCH, tty_on_resize, SA_RESTART);
    tty_set_handler(SIGCONT, tty_on_continue, SA_RESTART);
    tty_set_unless_ignored(SIGTSTP, tty_on_stop, SA_RESTART);
    tty_set_handler(SIGPIPE, SIG_IGN, 0);
    tty_set_handler(SIGXFSZ, SIG_IGN, 0);
}

bool tty_enter_raw() {
    g_raw = g_saved;
    // Keys arrive byte by byte, unechoed; ISIG stays so Ctrl+C, Ctrl+\ and
    // Ctrl+Z stay signals. Output processing is left as it was.
    g_raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    g_raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    g_raw.c_cc[VMIN] = 1;
    g_raw.c_cc[VTIME] = 0;
    g_active.store(true);
    if (tcsetattr(g_fd, TCSANOW, &g_raw) != 0) {
        g_active.store(false);
        return false;
    }
    tty_write_raw(g_setup, g_setup_length);
    return true;
}

void tty_restore() { tty_give_back(true); }

void tty_wait_writable() {
    pollfd p{g_fd, POLLOUT, 0};
    ::poll(&p, 1, 100);
}

bool tty_write(std::string_view bytes, void (*wait)()) {
    while (!bytes.empty()) {
        ssize_t n = ::write(g_fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            wait();
        } else if (!(n < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

bool tty_size(int& columns, int& rows) {
    winsize size{};
    if (ioctl(g_fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

int tty_signal_fd() { return g_pipe[0]; }

SignalEvents tty_take_signals() {
    SignalEvents events;
    if (!g_signalled) return events;
    g_signalled = 0;
    char buffer[64];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    events.quit = g_quit;
    events.resized = g_resized;
    events.continued = g_continued;
    g_resized = 0;
    g_continued = 0;
    return events;
}

}  // namespace pc::terminal
