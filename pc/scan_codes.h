// PC keyboard scan codes for the characters a US keyboard types, shared by
// the terminal's key decoder and the scripted test backend.
#pragma once

#include <cstdint>

namespace pc {

// The scan code of the key that types ch (Ctrl letters included), 0 for
// characters that only Alt and the keypad produce.
std::uint8_t scan_for_char(std::uint8_t ch);
// The BIOS keyboard word for a typed character: scan code high, ch low.
std::uint16_t word_for_char(std::uint8_t ch);
// The word Alt with ch gives (character 0), or 0 when there is none.
std::uint16_t alt_word_for_char(std::uint8_t ch);

}  // namespace pc
