// Waiting for and reading keys: one poll() on the terminal and the signal
// pipe, with the Esc deadline folded into its timeout.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <string>

#include "pc/pc.h"
#include "pc/terminal/backend.h"
#include "pc/terminal/tty.h"

namespace pc::terminal {

namespace {

// A lone Esc is told from the start of a sequence within this time.
constexpr std::int64_t kEscDeadlineUs = 25000;

std::string g_pending;               // bytes read, not yet decoded
std::deque<std::uint16_t> g_keys;    // decoded words, oldest first
std::deque<MouseEvent> g_mice;       // the events of the kMouseWord words in g_keys
int g_mouse_button = 0;              // the last button pressed, for X10 releases
std::int64_t g_esc_deadline_us = -1; // set while a partial sequence waits
bool g_pasting = false;              // inside a bracketed paste

// A report on the screen's cells becomes a mouse word with its event;
// one in the margins or past the screen is dropped.
void input_mouse(const MouseReport& report, std::int64_t now_us) {
    const Origin origin = presenter_origin();
    MouseEvent event;
    event.column = report.column - origin.left;
    event.row = report.row - origin.top;
    if (report.action == MouseAction::Press) g_mouse_button = report.button;
    event.button = report.button < 0 ? g_mouse_button : report.button;
    event.action = report.action;
    event.at_us = now_us;
    if (event.column < 0 || event.column >= kColumns || event.row < 0 || event.row >= kRows) return;
    g_keys.push_back(kMouseWord);
    g_mice.push_back(event);
}

// Moves every complete key out of the pending bytes.
void input_decode(std::int64_t now_us) {
    while (!g_pending.empty()) {
        // Pasted text may fill a field but never presses Enter.
        if (g_pasting && (g_pending[0] == '\r' || g_pending[0] == '\n')) {
            g_pending.erase(0, 1);
            continue;
        }
        bool expired = g_esc_deadline_us >= 0 && now_us >= g_esc_deadline_us;
        KeyResult r = decode_key(g_pending, expired, g_caps.keys);
        if (r.status == KeyStatus::NeedMore) {
            if (g_esc_deadline_us < 0) g_esc_deadline_us = now_us + kEscDeadlineUs;
            return;
        }
        g_esc_deadline_us = -1;
        g_pending.erase(0, r.consumed);
        if (r.status == KeyStatus::Complete) g_keys.push_back(r.word);
        if (r.status == KeyStatus::Mouse) input_mouse(r.mouse, now_us);
        if (r.status == KeyStatus::PasteBegin || r.status == KeyStatus::PasteEnd)
            g_pasting = r.status == KeyStatus::PasteBegin;
    }
}

// Appends what the terminal has; false when it is gone (EOF, hang-up).
bool input_read(std::string& into) {
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(tty_fd(), buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && errno == EAGAIN;
    }
}

int input_timeout_ms(std::int64_t until_us, std::int64_t now_us) {
    if (until_us <= now_us) return 0;
    return static_cast<int>(std::min<std::int64_t>((until_us - now_us + 999) / 1000, 60000));
}

}  // namespace

bool input_key_peek(std::uint16_t& word, int wait_ms) {
    std::int64_t deadline = pc::monotonic_us() + static_cast<std::int64_t>(wait_ms) * 1000;
    for (bool first = true;; first = false) {
        backend_handle_signals();
        std::int64_t now = pc::monotonic_us();
        input_decode(now);
        if (!g_keys.empty()) {
            word = g_keys.front();
            return true;
        }
        if (!first && now >= deadline) return false;
        std::int64_t until = deadline;
        if (g_esc_deadline_us >= 0) until = std::min(until, g_esc_deadline_us);
        pollfd fds[2] = {{tty_fd(), POLLIN, 0}, {tty_signal_fd(), POLLIN, 0}};
        int ready = ::poll(fds, 2, input_timeout_ms(until, now));
        if (ready > 0 && fds[0].revents) {
            // POLLHUP with nothing left to read is the terminal going away.
            if (!input_read(g_pending)) backend_exit(0);
        }
    }
}

void input_key_pop() {
    if (g_keys.empty()) return;
    if (g_keys.front() == kMouseWord) g_mice.pop_front();
    g_keys.pop_front();
}

bool input_mouse_peek(MouseEvent& event) {
    if (g_keys.empty() || g_keys.front() != kMouseWord) return false;
    event = g_mice.front();
    return true;
}

bool input_drop_keys(bool& escape) {
    escape = false;
    pollfd fd{tty_fd(), POLLIN, 0};
    if (::poll(&fd, 1, 0) > 0 && !input_read(g_pending)) return false;
    input_decode(pc::monotonic_us());
    for (std::uint16_t word : g_keys)
        if (word == kEscWord) escape = true;
    g_keys.clear();
    g_mice.clear();
    return true;
}

int input_deadline_ms() {
    if (g_esc_deadline_us < 0) return -1;
    return input_timeout_ms(g_esc_deadline_us, pc::monotonic_us());
}

void input_sleep_us(std::int64_t us) {
    std::int64_t deadline = pc::monotonic_us() + us;
    for (;;) {
        backend_handle_signals();
        std::int64_t now = pc::monotonic_us();
        if (now >= deadline) return;
        pollfd fd{tty_signal_fd(), POLLIN, 0};
        ::poll(&fd, 1, input_timeout_ms(deadline, now));
    }
}

}  // namespace pc::terminal
