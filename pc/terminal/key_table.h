// The special keys of the PC keyboard, the escape-sequence forms that
// terminals send for them and the names terminal descriptions give them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pc::terminal {

// One row per key: its scan codes alone and with Shift, Ctrl and Alt
// (character 0 in each), and how xterm-like terminals name it.
struct SpecialKey {
    const char* name;
    char csi_final;        // CSI [1;m] final, 0 when none
    int tilde;             // CSI n[;m] ~, 0 when none
    std::uint8_t scan[4];  // plain, Shift, Ctrl, Alt
};

enum Modifier { kPlain = 0, kShift = 1, kCtrl = 2, kAlt = 3 };

const SpecialKey* special_by_final(char final_byte);
const SpecialKey* special_by_tilde(int number);
const SpecialKey* special_by_name(const char* name);

// The column of an xterm modifier parameter (1 + Shift 1 + Alt 2 + Ctrl 4).
Modifier modifier_from_parameter(int parameter);

// The keypad in application mode (ESC O and a letter): its digits,
// operators and Enter as the PC's keypad gives them with NumLock on; 0
// when the letter is not one of them.
std::uint16_t keypad_word(char ss3_final);

// Keys that st sends as editing controls while the keypad is not in
// transmit mode (ESC [ P for Delete, ESC [ 4 h for Insert): the word of the
// CSI body and final byte, 0 when it is not one of them.
std::uint16_t st_edit_word(std::string_view body_and_final);

// Terminal description key capabilities and the words they give.
struct KeyCapability {
    const char* name;
    std::uint16_t word;
};
std::span<const KeyCapability> key_capabilities();

inline std::uint16_t special_word(const SpecialKey& key, Modifier modifier) {
    return static_cast<std::uint16_t>(key.scan[modifier] << 8);
}

}  // namespace pc::terminal
