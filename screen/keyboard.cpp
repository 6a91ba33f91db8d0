// The key reader: BIOS keyboard words to key codes, and the program's hooks.
#include "screen/keyboard.h"

#include "pc/pc.h"
#include "screen/generation.h"

std::int16_t Last_Key = 0;
Mouse_Event Last_Mouse{};
std::int16_t (*Pending_Key_Hook)() = nullptr;
void (*Idle_Hook)() = nullptr;
bool (*Key_Filter_Hook)() = nullptr;

// The key reader's view of the mouse; Reset_Keyboard starts it afresh.
struct Keyboard_Mouse {
    bool wanted = false;
    std::uint32_t screen = 0;   // Mouse_Wanted starts and ends so far
    std::uint32_t passed = 0;   // events passed over so far
};
static Keyboard_Mouse g_mouse;

static void keyboard_new_screen() {
    // Counts both starts and ends, so a changed value tells that a Mouse_Wanted began or ended in
    // between.
    ++g_mouse.screen;
    pc::mouse_new_screen();
}

// Keeps the previous wish for the destructor, so these objects nest: an inner one made with false
// silences the mouse and then gives the outer wish back.
Mouse_Wanted::Mouse_Wanted(bool on) : saved_(g_mouse.wanted) {
    g_mouse.wanted = on;
    keyboard_new_screen();
}
Mouse_Wanted::~Mouse_Wanted() {
    g_mouse.wanted = saved_;
    keyboard_new_screen();
}
bool Mouse_Is_Wanted() { return g_mouse.wanted; }
std::uint32_t Mouse_Screen() { return g_mouse.screen; }
std::uint32_t Mouse_Events_Passed() { return g_mouse.passed; }
void Drop_Rest_Of_Click() { pc::mouse_drop_rest_of_click(); }

Form_Feed_Wanted::Form_Feed_Wanted() : saved_(pc::form_feed_key()) { pc::set_form_feed_key(true); }
Form_Feed_Wanted::~Form_Feed_Wanted() { pc::set_form_feed_key(saved_); }

static_assert(static_cast<int>(Mouse_Action::Wheel_Down) == static_cast<int>(pc::MouseAction::WheelDown),
              "the two mouse action lists go in one order");

static Mouse_Event keyboard_mouse_event() {
    const pc::MouseEvent& e = pc::mouse_event();
    Mouse_Event event;
    // The pc layer counts cells from 0, the screen library from 1.
    event.Column = e.column + 1;
    event.Row = e.row + 1;
    event.Button = e.button;
    event.Action = static_cast<Mouse_Action>(e.action);
    event.Double = e.double_press;
    return event;
}

static std::int16_t keyboard_code(std::uint16_t word) {
    const std::uint8_t character = static_cast<std::uint8_t>(word & 0xFF);
    // A non-zero low byte is the key code itself: 0x1C0D gives 13. Otherwise the high byte is
    // negated, so 0x4D00 gives -77 and cannot clash with a character.
    if (character != 0) return character;
    return static_cast<std::int16_t>(-(word >> 8));
}

std::int16_t Read_Key() {
    for (;;) {
        std::int16_t key = keyboard_code(pc::key_read());
        if (key != Key_Mouse) return key;
        // Stored before the wish is tested, so an event that is passed over also replaces
        // Last_Mouse.
        Last_Mouse = keyboard_mouse_event();
        if (g_mouse.wanted) return key;
        ++g_mouse.passed;
    }
}

std::int16_t Key_Ready() {
    std::uint16_t word = 0;
    while (pc::key_test(word)) {
        // The word is only looked at and stays queued for Read_Key; Last_Mouse is not filled until
        // then.
        if (word != pc::kMouseWord || g_mouse.wanted) return keyboard_code(word);
        pc::key_read();   // an event nobody here wants goes as if it never came
        ++g_mouse.passed;
    }
    return 0;
}

void Idle_Wake_Within(int ms) { pc::idle_hint(ms); }

std::int16_t Get_Key() {
    for (;;) {
        // A key from this hook comes before the keyboard; 0 means it has none.
        std::int16_t key = Pending_Key_Hook ? Pending_Key_Hook() : 0;
        if (key == 0) {
            if (Key_Ready() == 0) {
                // Runs on each turn without a key, and the loop then asks Pending_Key_Hook again,
                // so a key that became pending meanwhile is picked up.
                if (Idle_Hook) Idle_Hook();
                continue;
            }
            key = Read_Key();
        }
        // Set before the filter runs, since the filter gets no argument. When it returns true the
        // key is swallowed and the wait goes on; the setup program never asks it.
        Last_Key = key;
        if (!Setup_Generation() && Key_Filter_Hook && Key_Filter_Hook()) continue;
        return key;
    }
}

void Reset_Keyboard() {
    Last_Key = 0;
    Last_Mouse = {};
    g_mouse = {};
    Pending_Key_Hook = nullptr;
    Idle_Hook = nullptr;
    Key_Filter_Hook = nullptr;
}
