// Keyboard and mouse (with the idle loop's hint), clock, standard output
// and exit of the emulated PC, over the backend installed here.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "pc/civil_date.h"
#include "pc/pc.h"

namespace pc {

namespace {

Backend g_backend{};

// A key test that follows another empty key test is an idle loop: let it
// wait for input until the next quarter second of the clock instead of
// spinning. Keys still wake it at once; what the loop shows (the time of
// day to the minute) changes only on those boundaries.
bool g_idle_polling = false;
constexpr std::int64_t kIdleStepUs = 250000;
int g_idle_hint_ms = -1;             // -1: none given
constexpr int kIdleHintMaxMs = 60000;

MouseEvent g_mouse{};                 // the event key_read() took last
MouseEvent g_last_press{};            // for telling double presses
bool g_pressed_before = false;

constexpr std::int64_t kUsPerTickNum = 65536LL * 1000000LL;  // / 1193180

std::int64_t services_local_us() {
    if (g_backend.local_us) return g_backend.local_us();
    return static_cast<std::int64_t>(std::time(nullptr)) * 1000000;
}

int services_ms_to_next_step() {
    std::int64_t into = services_local_us() % kIdleStepUs;
    if (into < 0) into += kIdleStepUs;
    std::int64_t ms = (kIdleStepUs - into + 999) / 1000;
    return static_cast<int>(ms < 1 ? 1 : ms);
}

void services_tty_scroll() {
    std::uint8_t* v = video();
    for (std::size_t i = 0; i + 160 < kScreenBytes; ++i) v[i] = v[i + 160];
    for (std::size_t i = kScreenBytes - 160; i < kScreenBytes; i += 2) {
        v[i] = ' ';
        v[i + 1] = 0x07;
    }
}

// Takes the event of the mouse word at the head of the queue, as the
// driver saw it: a press soon after a press of the same button on the same
// row is a double press (a third one starts over).
void services_take_mouse() {
    MouseEvent event{};
    if (!g_backend.mouse_peek || !g_backend.mouse_peek(event)) return;
    if (event.action == MouseAction::Press) {
        event.double_press = g_pressed_before && !g_last_press.double_press &&
                             g_last_press.button == event.button && g_last_press.row == event.row &&
                             event.at_us - g_last_press.at_us <= kDoublePressUs;
        g_last_press = event;
        g_pressed_before = true;
    }
    g_mouse = event;
}

// Blanks a row from column on in attribute.
void services_blank_rest(int column, int row, std::uint8_t attribute) {
    std::uint8_t* v = video();
    for (int c = column; c < 80; ++c) {
        v[(row * 80 + c) * 2] = ' ';
        v[(row * 80 + c) * 2 + 1] = attribute;
    }
}

// BIOS teletype: CR, LF, BS and BEL act; everything else is a glyph that
// keeps its cell's attribute. blank_rest: where a row was written on, the
// rest of it is blanked in its last glyph's attribute when the text leaves
// the row or ends.
void services_tty_write(std::string_view bytes, bool blank_rest) {
    int column, row;
    get_cursor(column, row);
    if (column > 79) column = 79;
    if (row > 24) row = 24;
    std::uint8_t* v = video();
    int written = -1;   // the attribute of the row's last glyph; -1 for none
    auto leave_row = [&] {
        if (blank_rest && written >= 0) services_blank_rest(column, row, static_cast<std::uint8_t>(written));
        written = -1;
    };
    for (char ch : bytes) {
        switch (ch) {
        case '\r': leave_row(); column = 0; break;
        case '\n':
            leave_row();
            if (++row > 24) { services_tty_scroll(); row = 24; }
            break;
        case '\b': if (column > 0) --column; break;
        case '\a': break;
        default:
            v[(row * 80 + column) * 2] = static_cast<std::uint8_t>(ch);
            written = v[(row * 80 + column) * 2 + 1];
            if (++column > 79) {
                written = -1;
                column = 0;
                if (++row > 24) { services_tty_scroll(); row = 24; }
            }
        }
    }
    leave_row();
    set_cursor(column, row);
}

}  // namespace

void install_backend(const Backend& backend) {
    g_backend = backend;
    g_idle_polling = false;
    g_idle_hint_ms = -1;
    g_mouse = {};
    g_last_press = {};
    g_pressed_before = false;
}

const Backend& backend() { return g_backend; }

void present() {
    if (g_backend.present) g_backend.present();
}

void idle_hint(int ms) { g_idle_hint_ms = std::clamp(ms, 0, kIdleHintMaxMs); }

bool key_test(std::uint16_t& word) {
    if (!g_backend.key_peek) return false;
    int wait = !g_idle_polling ? 0 : g_idle_hint_ms >= 0 ? g_idle_hint_ms : services_ms_to_next_step();
    g_idle_hint_ms = -1;
    if (wait > 0) present();
    for (;;) {
        if (!g_backend.key_peek(word, wait)) {
            g_idle_polling = true;
            return false;
        }
        // The empty word Ctrl-Break leaves would hide every key behind it.
        if (word != 0) break;
        if (g_backend.key_pop) g_backend.key_pop();
        wait = 0;
    }
    g_idle_polling = false;
    return true;
}

std::uint16_t key_read() {
    g_idle_polling = false;
    if (!g_backend.key_peek) pc::exit(0);
    present();
    std::uint16_t word = 0;
    for (;;) {
        if (!g_backend.key_peek(word, 60000)) continue;
        if (word == kMouseWord) services_take_mouse();
        if (g_backend.key_pop) g_backend.key_pop();
        if (word != 0) return word;  // the empty Ctrl-Break word is dropped
    }
}

const MouseEvent& mouse_event() { return g_mouse; }

std::int64_t monotonic_us() {
    if (g_backend.monotonic_us) return g_backend.monotonic_us();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void sleep_ms(unsigned ms) {
    g_idle_polling = false;
    if (ms == 0) return;
    present();
    if (g_backend.sleep_us) g_backend.sleep_us(static_cast<std::int64_t>(ms) * 1000);
}

std::uint32_t ticks() {
    std::int64_t day_us = services_local_us() % 86400000000LL;
    if (day_us < 0) day_us += 86400000000LL;
    return static_cast<std::uint32_t>(day_us * 1193180 / kUsPerTickNum);
}

std::int64_t calendar_seconds() {
    if (g_backend.local_us) return g_backend.local_us() / 1000000;
    return static_cast<std::int64_t>(std::time(nullptr));
}

LocalTime local_time() {
    std::int64_t us = services_local_us();
    std::int64_t days = us / 86400000000LL;
    std::int64_t day_us = us % 86400000000LL;
    if (day_us < 0) { day_us += 86400000000LL; --days; }
    const CivilDate date = civil_from_days(days);
    LocalTime t{};
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    std::int64_t secs = day_us / 1000000;
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    t.hundredths = static_cast<int>(day_us / 10000 % 100);
    t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

namespace {

void services_write_stdout(std::string_view bytes, bool blank_rest) {
    if (g_backend.stdout_raw) {
        g_backend.stdout_raw(bytes);
        return;
    }
    // Text mode, as the C library writes it: every "\n" goes out as CR LF.
    std::string text;
    text.reserve(bytes.size() + 16);
    for (char c : bytes) {
        if (c == '\n') text += '\r';
        text += c;
    }
    services_tty_write(text, blank_rest);
}

}  // namespace

void write_stdout(std::string_view bytes) { services_write_stdout(bytes, false); }
void write_stdout_message(std::string_view bytes) { services_write_stdout(bytes, true); }

bool stdout_is_screen() { return g_backend.stdout_raw == nullptr; }

void write_stderr_line(std::string_view text) {
    if (g_backend.stderr_line) g_backend.stderr_line(outside_text(text) + "\n");
}

void exit(int status) {
    if (g_backend.exit) g_backend.exit(status & 0xFF);
    std::_Exit(status & 0xFF);
}

}  // namespace pc
