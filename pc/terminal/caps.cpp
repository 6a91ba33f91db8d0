/*
 * Fills a Caps from the environment, the terminfo entry for $TERM, the locale and the tty
 * settings. load_caps loads the terminfo entry first, since the tigetstr and tigetnum lookups in
 * the helpers read that current entry, and frees it before returning. The character set then
 * decides whether the alternate set is looked up, and both go into the glyph table.
 */
#include "pc/terminal/caps.h"

#include <curses.h>
#include <langinfo.h>
#include <strings.h>
#include <term.h>
#include <termios.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "pc/terminal/key_table.h"

namespace pc::terminal {

namespace {

// tigetstr gives null for an absent capability and -1 for a name that is no string capability;
// both become empty. The copy outlives del_curterm.
std::string caps_string(const char* name) {
    char* value = tigetstr(name);
    if (!value || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

bool caps_env_set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// ZORBEL_MOUSE and ZORBEL_PLACE values, in any case.
bool caps_env_is(const char* name, std::string_view value) {
    // The length test makes this a whole match: "OFF" equals "off", "offline" does not.
    const char* set = std::getenv(name);
    if (!set || std::strlen(set) != value.size()) return false;
    return strncasecmp(set, value.data(), value.size()) == 0;
}

// xterm's reports (and tmux's and screen's): press, release and the wheel,
// SGR coordinates where the terminal has them. The Linux console reports
// only through gpm, in the X10 form, whatever its description says.
bool caps_mouse(const std::string& term) {
    if (caps_env_is("ZORBEL_MOUSE", "0") || caps_env_is("ZORBEL_MOUSE", "off")) return false;
    if (term.starts_with("linux")) return false;
    return !caps_string("kmous").empty() || term.starts_with("xterm") || caps_env_set("TMUX") ||
           caps_env_set("STY");
}

// A missing count comes back negative and so ends as Mono; 256 colours give Sixteen, 8 give Eight.
ColourDepth caps_depth() {
    if (caps_env_set("NO_COLOR")) return ColourDepth::Mono;
    int colours = tigetnum("colors");
    if (colours >= 16) return ColourDepth::Sixteen;
    if (colours >= 8) return ColourDepth::Eight;
    return ColourDepth::Mono;
}

}  // namespace

// Pass a fresh Caps: mouse_on, smacs and others are assigned only when they apply, so old values
// would stay.
bool load_caps(int fd, Caps& caps, std::string& error) {
    const char* term = std::getenv("TERM");
    caps.term = term ? term : "";
    int status = 0;
    // With a status pointer setupterm returns an error instead of ending the program.
    if (caps.term.empty() || setupterm(nullptr, fd, &status) != OK) {
        error = "cannot use the terminal: no terminfo description for TERM='" + caps.term + "'";
        return false;
    }
    if (caps_string("cup").empty()) {
        error = "cannot use the terminal: TERM='" + caps.term + "' cannot move the cursor";
        del_curterm(cur_term);
        return false;
    }
    caps.depth = caps_depth();
    // Must precede nl_langinfo, which would otherwise describe the startup "C" locale.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    caps.utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
    caps.civis = caps_string("civis");
    caps.paste_on = caps_string("BE");
    caps.paste_off = caps_string("BD");
    caps.keypad_on = caps_string("smkx");
    caps.keypad_off = caps_string("rmkx");
    // tmux has it whatever TERM it was given (its default, screen, does not
    // describe it).
    if (caps.paste_on.empty() && caps_env_set("TMUX")) {
        caps.paste_on = "\x1b[?2004h";
        caps.paste_off = "\x1b[?2004l";
    }
    caps.size_request = caps.term.starts_with("xterm") && !caps_env_set("TMUX") && !caps_env_set("STY");
    caps.cnorm = caps_string("cnorm");
    caps.centred = !caps_env_is("ZORBEL_PLACE", "top-left");
    if (caps_mouse(caps.term)) {
        caps.mouse_on = "\x1b[?1000h\x1b[?1006h";
        caps.mouse_off = "\x1b[?1006l\x1b[?1000l";
    }
    // Stays empty unless both switching strings exist, so no glyph is drawn from a set that cannot
    // be entered and left.
    std::string acsc;
    if (!caps.utf8) {
        caps.smacs = caps_string("smacs");
        caps.rmacs = caps_string("rmacs");
        if (!caps.smacs.empty() && !caps.rmacs.empty()) {
            acsc = caps_string("acsc");
            caps.enacs = caps_string("enacs");
        }
    }
    caps.glyphs = make_glyphs(caps.utf8, acsc, codeset);

    caps.keys.utf8 = caps.utf8;
    caps.keys.mouse = !caps.mouse_on.empty();
    for (const KeyCapability& cap : key_capabilities()) {
        std::string seq = caps_string(cap.name);
        // Single bytes and sequences without a leading Esc stay out of the table; the backspace
        // key is settled below by choose_erase.
        if (seq.size() > 1 && seq[0] == '\x1b') caps.keys.sequences.emplace_back(seq, cap.word);
    }
    termios attributes{};
    // c_cc is unsigned, so -1 cannot be mistaken for a real erase character.
    int verase = tcgetattr(fd, &attributes) == 0 ? attributes.c_cc[VERASE] : -1;
    caps.keys.erase = choose_erase(verase, caps_string("kbs"));
    del_curterm(cur_term);
    return true;
}

}  // namespace pc::terminal
