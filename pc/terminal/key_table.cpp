#include "pc/terminal/key_table.h"

#include <cstring>

namespace pc::terminal {

namespace {

// Scan codes as the BIOS keyboard service gives them (enhanced keyboard).
constexpr SpecialKey kSpecialKeys[] = {
    // name    CSI  ~   plain shift ctrl  alt
    {"Up",     'A', 0,  {0x48, 0x48, 0x8D, 0x98}},
    {"Down",   'B', 0,  {0x50, 0x50, 0x91, 0xA0}},
    {"Right",  'C', 0,  {0x4D, 0x4D, 0x74, 0x9D}},
    {"Left",   'D', 0,  {0x4B, 0x4B, 0x73, 0x9B}},
    {"Home",   'H', 1,  {0x47, 0x47, 0x77, 0x97}},
    {"End",    'F', 4,  {0x4F, 0x4F, 0x75, 0x9F}},
    {"Home",   0,   7,  {0x47, 0x47, 0x77, 0x97}},   // rxvt
    {"End",    0,   8,  {0x4F, 0x4F, 0x75, 0x9F}},   // rxvt
    {"Ins",    0,   2,  {0x52, 0x52, 0x92, 0xA2}},
    {"Del",    0,   3,  {0x53, 0x53, 0x93, 0xA3}},
    {"PgUp",   0,   5,  {0x49, 0x49, 0x84, 0x99}},
    {"PgDn",   0,   6,  {0x51, 0x51, 0x76, 0xA1}},
    {"F1",     'P', 11, {0x3B, 0x54, 0x5E, 0x68}},
    {"F2",     'Q', 12, {0x3C, 0x55, 0x5F, 0x69}},
    {"F3",     'R', 13, {0x3D, 0x56, 0x60, 0x6A}},
    {"F4",     'S', 14, {0x3E, 0x57, 0x61, 0x6B}},
    {"F5",     0,   15, {0x3F, 0x58, 0x62, 0x6C}},
    {"F6",     0,   17, {0x40, 0x59, 0x63, 0x6D}},
    {"F7",     0,   18, {0x41, 0x5A, 0x64, 0x6E}},
    {"F8",     0,   19, {0x42, 0x5B, 0x65, 0x6F}},
    {"F9",     0,   20, {0x43, 0x5C, 0x66, 0x70}},
    {"F10",    0,   21, {0x44, 0x5D, 0x67, 0x71}},
    {"F11",    0,   23, {0x85, 0x87, 0x89, 0x8B}},
    {"F12",    0,   24, {0x86, 0x88, 0x8A, 0x8C}},
    {"BackTab", 'Z', 0, {0x0F, 0x0F, 0x0F, 0x0F}},  // Shift+Tab
};

// ESC O p..y, and the operators around them. xterm, rxvt and st send k for
// +; PuTTY puts the PC's + where the VT220 has its comma (l), so l is + too.
// = (X) has no PC key: the character alone.
constexpr struct {
    char final_byte;
    std::uint16_t word;
} kKeypad[] = {
    {'p', 0x5230}, {'q', 0x4F31}, {'r', 0x5032}, {'s', 0x5133}, {'t', 0x4B34}, {'u', 0x4C35},
    {'v', 0x4D36}, {'w', 0x4737}, {'x', 0x4838}, {'y', 0x4939}, {'n', 0x532E}, {'k', 0x4E2B},
    {'l', 0x4E2B}, {'m', 0x4A2D}, {'j', 0x372A}, {'o', 0x352F}, {'M', 0x1C0D}, {'X', 0x0D3D},
};

// st's keys while the keypad is not in transmit mode.
constexpr struct {
    const char* body_and_final;
    const char* key;
    Modifier modifier;
} kStEdit[] = {
    {"P", "Del", kPlain},  {"2K", "Del", kShift}, {"4h", "Ins", kPlain},
    {"4l", "Ins", kShift}, {"L", "Ins", kCtrl},
};

// Terminal description names: plain keys, then their Shift forms.
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", 0x4800}, {"kcud1", 0x5000}, {"kcuf1", 0x4D00}, {"kcub1", 0x4B00},
    {"khome", 0x4700}, {"kend", 0x4F00},  {"kpp", 0x4900},   {"knp", 0x5100},
    {"kich1", 0x5200}, {"kdch1", 0x5300}, {"kf1", 0x3B00},   {"kf2", 0x3C00},
    {"kf3", 0x3D00},   {"kf4", 0x3E00},   {"kf5", 0x3F00},   {"kf6", 0x4000},
    {"kf7", 0x4100},   {"kf8", 0x4200},   {"kf9", 0x4300},   {"kf10", 0x4400},
    {"kf11", 0x8500},  {"kf12", 0x8600},  {"kcbt", 0x0F00},  {"kent", 0x1C0D},
    {"kLFT", 0x4B00},  {"kRIT", 0x4D00},  {"kHOM", 0x4700},  {"kEND", 0x4F00},
    {"kIC", 0x5200},   {"kDC", 0x5300},   {"kPRV", 0x4900},  {"kNXT", 0x5100},
};

}  // namespace

const SpecialKey* special_by_final(char final_byte) {
    for (const SpecialKey& key : kSpecialKeys)
        if (key.csi_final == final_byte) return &key;
    return nullptr;
}

const SpecialKey* special_by_tilde(int number) {
    for (const SpecialKey& key : kSpecialKeys)
        if (key.tilde == number) return &key;
    return nullptr;
}

const SpecialKey* special_by_name(const char* name) {
    for (const SpecialKey& key : kSpecialKeys)
        if (std::strcmp(key.name, name) == 0) return &key;
    return nullptr;
}

Modifier modifier_from_parameter(int parameter) {
    int bits = parameter - 1;
    if (bits <= 0) return kPlain;
    if (bits & 4) return kCtrl;
    if (bits & 2) return kAlt;
    return kShift;
}

std::uint16_t keypad_word(char ss3_final) {
    for (const auto& key : kKeypad)
        if (key.final_byte == ss3_final) return key.word;
    return 0;
}

std::uint16_t st_edit_word(std::string_view body_and_final) {
    for (const auto& form : kStEdit)
        if (body_and_final == form.body_and_final) return special_word(*special_by_name(form.key), form.modifier);
    return 0;
}

std::span<const KeyCapability> key_capabilities() { return kKeyCapabilities; }

}  // namespace pc::terminal
