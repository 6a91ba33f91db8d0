// The keyboard side of the terminal backend: every wait reads the terminal
// into the input queue, each byte stamped with its arrival time, and key
// reads decode the queue. One poll() on the terminal and the signal pipe,
// with the decoding deadline folded into its timeout.
#include "pc/terminal/input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "pc/terminal/input_queue.h"
#include "pc/terminal/tty.h"

namespace pc::terminal {

namespace {

KeyInput g_input;
const KeyMap* g_keys = nullptr;

// Appends what the terminal has; false when it is gone (EOF, hang-up).
bool input_read() {
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(tty_fd(), buffer, sizeof buffer);
        if (n > 0) {
            g_input.pending.append({buffer, static_cast<std::size_t>(n)}, pc::monotonic_us());
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return n < 0 && errno == EAGAIN;
    }
}

// Decodes what has come, mouse reports on the screen's cells where it last stood.
std::int64_t input_decode(std::int64_t now_us) { return decode_pending(g_input, now_us, *g_keys); }

// The backend acts on what came by signal: a quit ends the program, a
// resize or a continue redraws.
void input_act_on_signals() {
    if (pc::backend().signalled) pc::backend().signalled();
}

int input_timeout_ms(std::int64_t until_us, std::int64_t now_us) {
    if (until_us <= now_us) return 0;
    return static_cast<int>(std::min<std::int64_t>((until_us - now_us + 999) / 1000, 60000));
}

// Waits until until_us for input or a signal, taking what the terminal has.
void input_wait(std::int64_t until_us, std::int64_t now_us) {
    pollfd fds[2] = {input_poll_entry(), {tty_signal_fd(), POLLIN, 0}};
    int ready = ::poll(fds, 2, input_timeout_ms(until_us, now_us));
    // POLLHUP with nothing left to read is the terminal going away.
    if (ready > 0 && fds[0].revents && !input_read()) pc::exit(0);
}

}  // namespace

void input_start(const KeyMap& keys) {
    g_keys = &keys;
    g_input = KeyInput{};
    g_input.deadline_us = esc_deadline_us(std::getenv("ESCDELAY"));
}

void input_set_origin(Origin origin) { g_input.origin = origin; }

pollfd input_poll_entry() {
    return {g_input.pending.size() < kInputCap ? tty_fd() : -1, POLLIN, 0};
}

void input_take_pending() {
    pollfd fd = input_poll_entry();
    if (fd.fd >= 0 && ::poll(&fd, 1, 0) > 0 && fd.revents && !input_read()) pc::exit(0);
}

void input_wait_writable() {
    pollfd fds[2] = {{tty_fd(), POLLOUT, 0}, input_poll_entry()};
    if (::poll(fds, 2, 100) > 0 && fds[1].revents && !input_read()) pc::exit(0);
}

bool input_key_peek(std::uint16_t& word, int wait_ms) {
    std::int64_t deadline = pc::monotonic_us() + static_cast<std::int64_t>(wait_ms) * 1000;
    for (bool first = true;; first = false) {
        input_act_on_signals();
        std::int64_t now = pc::monotonic_us();
        std::int64_t wake = input_decode(now);
        if (!g_input.keys.empty()) {
            word = g_input.keys.front();
            return true;
        }
        if (!first && now >= deadline) return false;
        input_wait(wake >= 0 ? std::min(deadline, wake) : deadline, now);
    }
}

void input_key_pop() {
    if (g_input.keys.empty()) return;
    if (g_input.keys.front() == kMouseWord) g_input.mice.pop_front();
    g_input.keys.pop_front();
}

bool input_mouse_peek(MouseEvent& event) {
    if (g_input.keys.empty() || g_input.keys.front() != kMouseWord) return false;
    event = g_input.mice.front();
    return true;
}

bool input_drop_keys(bool& escape) {
    escape = false;
    pollfd fd{tty_fd(), POLLIN, 0};
    if (::poll(&fd, 1, 0) > 0 && !input_read()) return false;
    input_decode(pc::monotonic_us());
    for (std::uint16_t word : g_input.keys)
        if (word == kEscWord) escape = true;
    g_input.keys.clear();
    g_input.mice.clear();
    return true;
}

int input_deadline_ms() {
    const std::int64_t now = pc::monotonic_us();
    const std::int64_t wake = input_decode(now);
    return wake < 0 ? -1 : input_timeout_ms(wake, now);
}

bool input_take_escape(std::size_t& keys) {
    keys = 0;
    if (!g_keys) return false;   // no terminal input started
    input_decode(pc::monotonic_us());
    const auto escape = std::find(g_input.keys.begin(), g_input.keys.end(), kEscWord);
    const bool taken = escape != g_input.keys.end();
    if (taken) g_input.keys.erase(escape);
    keys = g_input.keys.size() - g_input.mice.size();
    return taken;
}

void input_sleep_us(std::int64_t us) {
    std::int64_t deadline = pc::monotonic_us() + us;
    for (;;) {
        input_act_on_signals();
        std::int64_t now = pc::monotonic_us();
        if (now >= deadline) return;
        input_wait(deadline, now);
    }
}

}  // namespace pc::terminal
