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

// The mouse driver's state; install_backend() starts it afresh.
struct MouseDriver {
    MouseEvent taken{};                // the event key_read() took last
    MouseEvent last_press{};           // for telling double presses
    bool pressed_before = false;
    // A new screen not presented yet, and when the present that showed the
    // screen now standing began: events that came before it go nowhere.
    bool screen_pending = false;
    std::int64_t screen_shown_us = INT64_MIN;
    // The rest of a used-up click goes nowhere: the release of its button,
    // and a double press's second press and release.
    bool dropping_click = false;
    int click_button = 0;
    bool second_press = false;
};
MouseDriver g_mouse{};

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

// A press soon after a press of the same button on the same row is a
// double press (a third one starts over).
bool services_double_press(const MouseEvent& event) {
    const MouseEvent& last = g_mouse.last_press;
    return event.action == MouseAction::Press && g_mouse.pressed_before && !last.double_press &&
           last.button == event.button && last.row == event.row && event.at_us - last.at_us <= kDoublePressUs;
}

// The driver sees an event: a press is remembered for the next one.
void services_see_mouse(MouseEvent& event) {
    if (event.action != MouseAction::Press) return;
    event.double_press = services_double_press(event);
    g_mouse.last_press = event;
    g_mouse.pressed_before = true;
}

// Takes the event of the mouse word at the head of the queue, as the
// driver saw it.
void services_take_mouse() {
    MouseEvent event{};
    if (!g_backend.mouse_peek || !g_backend.mouse_peek(event)) return;
    services_see_mouse(event);
    g_mouse.taken = event;
}

// Whether the event of the mouse word at the head of the queue goes
// nowhere. One that came before its screen was shown goes as if it never
// came; the rest of a used-up click is seen by the driver, so that a press
// after it starts over.
bool services_mouse_dropped() {
    if (g_mouse.screen_pending) present();
    MouseEvent event{};
    if (!g_backend.mouse_peek || !g_backend.mouse_peek(event)) return false;
    if (event.at_us < g_mouse.screen_shown_us) return true;
    if (!g_mouse.dropping_click || event.button != g_mouse.click_button) {
        g_mouse.dropping_click = false;
        return false;
    }
    if (event.action == MouseAction::Release) {
        g_mouse.dropping_click = !g_mouse.second_press;
    } else if (!g_mouse.second_press && services_double_press(event)) {
        g_mouse.second_press = true;
    } else {
        g_mouse.dropping_click = false;
        return false;
    }
    services_see_mouse(event);
    return true;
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
    int written_column = -1, written_row = -1;   // the last glyph written
    int row_attribute = -1;   // the attribute of this row's last glyph; -1 for none
    auto leave_row = [&] {
        if (blank_rest && row_attribute >= 0)
            services_blank_rest(column, row, static_cast<std::uint8_t>(row_attribute));
        row_attribute = -1;
    };
    auto scroll = [&] {
        services_tty_scroll();
        row = 24;
        if (written_row > 0) --written_row;
    };
    for (char ch : bytes) {
        switch (ch) {
        case '\r': leave_row(); column = 0; break;
        case '\n':
            leave_row();
            if (++row > 24) scroll();
            break;
        case '\b': if (column > 0) --column; break;
        case '\a': break;
        default:
            v[(row * 80 + column) * 2] = static_cast<std::uint8_t>(ch);
            written_column = column;
            written_row = row;
            row_attribute = v[(row * 80 + column) * 2 + 1];
            if (++column > 79) {
                row_attribute = -1;
                column = 0;
                if (++row > 24) scroll();
            }
        }
    }
    leave_row();
    set_cursor(column, row);
    // The text just written is where the user looks: its last character,
    // not the empty line a line feed after it went on to.
    if (written_row >= 0) set_focus(written_column, written_row);
    else set_focus(-1, -1);
}

}  // namespace

void install_backend(const Backend& backend) {
    g_backend = backend;
    g_idle_polling = false;
    g_idle_hint_ms = -1;
    g_mouse = {};
}

const Backend& backend() { return g_backend; }

void present() {
    const bool new_screen = g_mouse.screen_pending;
    const std::int64_t began = new_screen ? monotonic_us() : 0;
    if (g_backend.present) g_backend.present();
    if (new_screen) {
        g_mouse.screen_pending = false;
        g_mouse.screen_shown_us = began;
    }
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
        if (word != 0 && !(word == kMouseWord && services_mouse_dropped())) break;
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
        const bool dropped = word == kMouseWord && services_mouse_dropped();
        if (word == kMouseWord && !dropped) services_take_mouse();
        if (g_backend.key_pop) g_backend.key_pop();
        if (word != 0 && !dropped) return word;  // the empty Ctrl-Break word is dropped
    }
}

const MouseEvent& mouse_event() { return g_mouse.taken; }

void mouse_new_screen() { g_mouse.screen_pending = true; }

void mouse_drop_rest_of_click() {
    if (g_mouse.taken.action != MouseAction::Press) return;
    g_mouse.dropping_click = true;
    g_mouse.click_button = g_mouse.taken.button;
    g_mouse.second_press = false;
}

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
