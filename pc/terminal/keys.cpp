#include "pc/terminal/keys.h"

#include <algorithm>

#include "pc/cp437.h"
#include "pc/scan_codes.h"
#include "pc/terminal/key_table.h"

namespace pc::terminal {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::uint16_t kBackspaceWord = 0x0E08;
constexpr std::uint16_t kCtrlBackspaceWord = 0x0E7F;
constexpr std::uint16_t kEnterWord = 0x1C0D;
constexpr std::uint16_t kAltEnterWord = 0x1C00;
constexpr std::uint16_t kAltBackspaceWord = 0x0E00;
constexpr std::uint16_t kAltTabWord = 0xA500;

KeyResult keys_complete(std::uint16_t word, std::size_t consumed) {
    return {KeyStatus::Complete, word, consumed};
}
KeyResult keys_none(std::size_t consumed) { return {KeyStatus::NotAKey, 0, consumed}; }
KeyResult keys_need_more() { return {KeyStatus::NeedMore, 0, 0}; }

// A partial sequence: wait for the rest, or after the deadline it was a lone Esc.
KeyResult keys_partial(bool expired) {
    return expired ? keys_complete(kEscWord, 1) : keys_need_more();
}

// Longest exact sequence of the terminal's description that starts pending;
// prefix is set when pending could still grow into a longer one.
const std::pair<std::string, std::uint16_t>* keys_match_table(std::string_view pending,
                                                             const KeyMap& map, bool& prefix) {
    const std::pair<std::string, std::uint16_t>* best = nullptr;
    prefix = false;
    for (const auto& entry : map.sequences) {
        const std::string& seq = entry.first;
        if (seq.empty()) continue;
        if (pending.starts_with(seq)) {
            if (!best || seq.size() > best->first.size()) best = &entry;
        } else if (seq.size() > pending.size() && std::string_view(seq).starts_with(pending)) {
            prefix = true;
        }
    }
    return best;
}

// The button byte of a report (X10 and SGR share it): buttons 0-2, 3 for
// an X10 release, 4/8/16 Shift/Alt/Ctrl, 32 motion, 64/65 the wheel. False
// for what mode 1000 does not ask for (motion, sideways wheel, more buttons).
bool keys_mouse_button(int b, bool release, MouseReport& report) {
    report.modifiers = (b >> 2) & 7;
    switch (b & ~0x1C) {
    case 0: case 1: case 2:
        report.button = b & 3;
        report.action = release ? MouseAction::Release : MouseAction::Press;
        return true;
    case 3:   // X10: some button went up
        report.button = -1;
        report.action = MouseAction::Release;
        return !release;
    case 64: case 65:
        report.action = (b & 1) ? MouseAction::WheelDown : MouseAction::WheelUp;
        return !release;
    default:
        return false;
    }
}

// Pre: pending starts with ESC [ M. Three bytes follow, each 32 more than
// the button or the 1-based column and row: cells up to 223.
KeyResult keys_x10_mouse(std::string_view pending, bool expired) {
    if (pending.size() < 6) return expired ? keys_none(pending.size()) : keys_need_more();
    auto value = [&](std::size_t i) { return static_cast<std::uint8_t>(pending[i]) - 32; };
    MouseReport report;
    report.column = value(4) - 1;
    report.row = value(5) - 1;
    if (report.column < 0 || report.row < 0 || !keys_mouse_button(value(3), false, report)) return keys_none(6);
    return {KeyStatus::Mouse, 0, 6, report};
}

// Pre: body is what stands between ESC [ < and the final M (press) or m
// (release): button;column;row in decimal, the cells 1-based and unbounded.
KeyResult keys_sgr_mouse(std::string_view body, bool release, std::size_t consumed) {
    constexpr int kCap = 1000000;   // far past any screen, and no overflow
    int values[3] = {0, 0, 0};
    int index = 0;
    bool digits = false;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            values[index] = std::min(values[index] * 10 + (c - '0'), kCap);
            digits = true;
        } else if (c == ';' && digits && index < 2) {
            ++index;
            digits = false;
        } else {
            return keys_none(consumed);
        }
    }
    MouseReport report;
    report.column = values[1] - 1;
    report.row = values[2] - 1;
    if (index != 2 || !digits || report.column < 0 || report.row < 0 ||
        !keys_mouse_button(values[0], release, report))
        return keys_none(consumed);
    return {KeyStatus::Mouse, 0, consumed, report};
}

// Numeric parameters of a CSI or SS3 body such as "1;5"; false on private
// markers (mouse and other reports are not keys).
bool keys_parameters(std::string_view body, int& first, int& second) {
    first = 1;
    second = 1;
    int index = 0, value = -1;
    for (char c : body) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 9999) return false;
        } else if (c == ';') {
            if (index == 0 && value >= 0) first = value;
            if (index == 1 && value >= 0) second = value;
            ++index;
            value = -1;
        } else {
            return false;
        }
    }
    if (index == 0 && value >= 0) first = value;
    if (index == 1 && value >= 0) second = value;
    return true;
}

// Pre: pending starts with ESC [.
KeyResult keys_csi(std::string_view pending, bool expired) {
    // The Linux console's F1..F5: ESC [ [ A..E.
    if (pending.size() >= 3 && pending[2] == '[') {
        if (pending.size() < 4) return keys_partial(expired);
        char c = pending[3];
        if (c >= 'A' && c <= 'E') {
            static constexpr const char* kNames[] = {"F1", "F2", "F3", "F4", "F5"};
            return keys_complete(special_word(*special_by_name(kNames[c - 'A']), kPlain), 4);
        }
        return keys_none(4);
    }
    if (pending.size() >= 3 && pending[2] == 'M') return keys_x10_mouse(pending, expired);
    // A mouse report cut short is still no key, nor the characters of one.
    const bool sgr_mouse = pending.size() >= 3 && pending[2] == '<';
    std::size_t i = 2;
    while (i < pending.size() && pending[i] >= 0x20 && pending[i] <= 0x3F) ++i;
    if (i == pending.size()) {
        if (sgr_mouse) return expired ? keys_none(i) : keys_need_more();
        return keys_partial(expired);
    }
    char final_byte = pending[i];
    if (final_byte < 0x40 || final_byte > 0x7E) return sgr_mouse ? keys_none(i) : keys_complete(kEscWord, 1);
    std::size_t consumed = i + 1;
    if (sgr_mouse && (final_byte == 'M' || final_byte == 'm'))
        return keys_sgr_mouse(pending.substr(3, i - 3), final_byte == 'm', consumed);
    if (std::uint16_t word = st_edit_word(pending.substr(2, i - 1))) return keys_complete(word, consumed);
    int first, second;
    if (!keys_parameters(pending.substr(2, i - 2), first, second)) return keys_none(consumed);
    if (final_byte == '~' && (first == 200 || first == 201))
        return {first == 200 ? KeyStatus::PasteBegin : KeyStatus::PasteEnd, 0, consumed};
    const SpecialKey* key = final_byte == '~' ? special_by_tilde(first) : special_by_final(final_byte);
    if (!key) return keys_none(consumed);
    return keys_complete(special_word(*key, modifier_from_parameter(second)), consumed);
}

// Pre: pending starts with ESC O. Keypad-transmit cursor and F1..F4 keys,
// with an optional modifier digit (ESC O 5 A), and the application keypad.
KeyResult keys_ss3(std::string_view pending, bool expired) {
    std::size_t i = 2;
    while (i < pending.size() && pending[i] >= '0' && pending[i] <= '9') ++i;
    if (i == pending.size()) return keys_partial(expired);
    char final_byte = pending[i];
    int modifier = 1;
    if (i > 2) modifier = pending[i - 1] - '0';
    if (std::uint16_t word = keypad_word(final_byte)) return keys_complete(word, i + 1);
    const SpecialKey* key = final_byte >= 'A' && final_byte <= 'Z' ? special_by_final(final_byte) : nullptr;
    if (!key) return keys_none(i + 1);
    return keys_complete(special_word(*key, modifier_from_parameter(modifier)), i + 1);
}

// Pre: pending starts with ESC and a byte that alt_word_for_char has no word for.
// Alt with a control key or a foreign character is that Alt key when the PC
// has one, else nothing: never an Esc followed by the key.
KeyResult keys_alt_other(std::string_view pending, bool expired, const KeyMap& map) {
    std::uint8_t c = static_cast<std::uint8_t>(pending[1]);
    if (c >= 0x80) {
        KeyResult rest = decode_key(pending.substr(1), expired, map);
        if (rest.status == KeyStatus::NeedMore) return keys_need_more();
        return keys_none(1 + rest.consumed);
    }
    switch (c) {
    case '\r': case '\n': return keys_complete(kAltEnterWord, 2);
    case 8: case 127: return keys_complete(kAltBackspaceWord, 2);
    case '\t': return keys_complete(kAltTabWord, 2);
    case ' ': return keys_complete(word_for_char(' '), 2);
    default: return keys_none(2);
    }
}

// Pre: pending starts with ESC and no described sequence matched.
KeyResult keys_escape(std::string_view pending, bool expired, const KeyMap& map) {
    if (pending.size() == 1) return keys_partial(expired);
    char c = pending[1];
    if (c == '[') return keys_csi(pending, expired);
    if (c == 'O') {
        if (pending.size() == 2) return keys_partial(expired);
        return keys_ss3(pending, expired);
    }
    // Esc pressed twice stays two keys.
    if (c == kEsc) return keys_complete(kEscWord, 1);
    // ESC then a character is that character with Alt (meta sends escape).
    std::uint16_t alt = alt_word_for_char(static_cast<std::uint8_t>(c));
    if (alt) return keys_complete(alt, 2);
    return keys_alt_other(pending, expired, map);
}

// Pre: pending[0] >= 80h. A UTF-8 character becomes its code page 437 byte.
KeyResult keys_utf8(std::string_view pending, bool expired) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(pending[i]); };
    std::uint8_t lead = byte(0);
    std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead >= 0xF8) return keys_none(1);
    for (std::size_t i = 1; i < length && i < pending.size(); ++i)
        if ((byte(i) & 0xC0) != 0x80) return keys_none(i);
    if (pending.size() < length) return expired ? keys_none(pending.size()) : keys_need_more();
    char32_t point = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) point = point << 6 | (byte(i) & 0x3F);
    auto cp437 = unicode_to_cp437(point);
    if (!cp437 || *cp437 == 0) return keys_none(length);
    // Typed with Alt and the keypad on a PC: no scan code.
    return keys_complete(*cp437 < 0x80 ? word_for_char(*cp437) : *cp437, length);
}

}  // namespace

KeyResult decode_key(std::string_view pending, bool expired, const KeyMap& map) {
    if (pending.empty()) return keys_need_more();
    std::uint8_t b = static_cast<std::uint8_t>(pending[0]);
    if (b == static_cast<std::uint8_t>(kEsc)) {
        bool prefix = false;
        if (const auto* match = keys_match_table(pending, map, prefix))
            return keys_complete(match->second, match->first.size());
        if (prefix && !expired) return keys_need_more();
        return keys_escape(pending, expired, map);
    }
    // The one place Backspace and Ctrl+Backspace are told apart: the erase
    // byte is Backspace, the other of 8 and 127 is Ctrl+Backspace.
    if (b == 8 || b == 127) return keys_complete(b == map.erase ? kBackspaceWord : kCtrlBackspaceWord, 1);
    if (b == 0) return keys_none(1);   // Ctrl+Space: no PC key word
    // LF is Enter: alacritty's keypad Enter sends it in either keypad mode,
    // and Ctrl+J ends a line in every Unix program. No program here acts on
    // the PC's Ctrl+Enter (10) that it would otherwise be.
    if (b == '\n') return keys_complete(kEnterWord, 1);
    if (b < 0x80) return keys_complete(word_for_char(b), 1);
    if (map.utf8) return keys_utf8(pending, expired);
    auto cp437 = unicode_to_cp437(b);
    if (!cp437) return keys_none(1);
    return keys_complete(*cp437, 1);
}

std::uint8_t choose_erase(int verase, std::string_view kbs) {
    // Trust the line discipline first: stty erase is what the user set.
    if (verase == 8 || verase == 127) return static_cast<std::uint8_t>(verase);
    if (kbs.size() == 1 && (kbs[0] == 8 || kbs[0] == 127)) return static_cast<std::uint8_t>(kbs[0]);
    return 127;
}

}  // namespace pc::terminal
