// The key reader: BIOS keyboard words to key codes, and the program's hooks.
#include "screen/keyboard.h"

#include "pc/pc.h"
#include "screen/generation.h"

std::int16_t Last_Key = 0;
std::int16_t (*Pending_Key_Hook)() = nullptr;
void (*Idle_Hook)() = nullptr;
bool (*Key_Filter_Hook)() = nullptr;

static std::int16_t keyboard_code(std::uint16_t word) {
    const std::uint8_t character = static_cast<std::uint8_t>(word & 0xFF);
    if (character != 0) return character;
    return static_cast<std::int16_t>(-(word >> 8));
}

std::int16_t Read_Key() { return keyboard_code(pc::key_read()); }

std::int16_t Key_Ready() {
    std::uint16_t word = 0;
    return pc::key_test(word) ? keyboard_code(word) : 0;
}

void Idle_Wake_Within(int ms) { pc::idle_hint(ms); }

std::int16_t Get_Key() {
    for (;;) {
        std::int16_t key = Pending_Key_Hook ? Pending_Key_Hook() : 0;
        if (key == 0) {
            if (Key_Ready() == 0) {
                if (Idle_Hook) Idle_Hook();
                continue;
            }
            key = Read_Key();
        }
        Last_Key = key;
        if (!Setup_Generation() && Key_Filter_Hook && Key_Filter_Hook()) continue;
        return key;
    }
}

void Reset_Keyboard() {
    Last_Key = 0;
    Pending_Key_Hook = nullptr;
    Idle_Hook = nullptr;
    Key_Filter_Hook = nullptr;
}
