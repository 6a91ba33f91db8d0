// Keys as terminals send them with the keypad in transmit mode (the mode
// the programs ask for) and out of it, read by the probe on a real
// terminal of each description.
#include <memory>
#include <string>

#include "tests/terminal/probe_fixture.h"

namespace {

struct SentKey {
    const char* term;
    std::string bytes;
    int code;   // as Get_Key gives it
};

// st's Delete and Insert in either mode, the application keypad's digits
// and operators (xterm, rxvt, st, PuTTY, konsole), keypad Enter as ESC O M,
// CR, and alacritty's LF.
const SentKey kSentKeys[] = {
    {"st-256color", "\x1b[P", -83},       {"st-256color", "\x1b[3~", -83},
    {"st-256color", "\x1b[4h", -82},      {"st-256color", "\x1b[2~", -82},
    {"st-256color", "\x1bOp", '0'},       {"st-256color", "\x1bOy", '9'},
    {"st-256color", "\x1bOM", 13},        {"st-256color", "\r", 13},
    {"xterm-256color", "\x1bOq", '1'},    {"xterm-256color", "\x1bOk", '+'},
    {"xterm-256color", "\x1bOm", '-'},    {"xterm-256color", "\x1bOj", '*'},
    {"xterm-256color", "\x1bOo", '/'},    {"xterm-256color", "\x1bOn", '.'},
    {"xterm-256color", "\x1bOM", 13},     {"xterm-256color", "\x1b[1;2P", -84},
    {"rxvt-unicode-256color", "\x1bOt", '4'}, {"rxvt-unicode-256color", "\x1bOM", 13},
    {"putty", "\x1bOl", '+'},             {"putty", "\x1bOw", '7'},
    {"konsole", "\x1bOx", '8'},           {"alacritty", "\n", 13},
    {"alacritty", "\x1bOM", 13},          {"vt220", "\x1bOX", '='},
};

}  // namespace

TEST(ProbeKeypad, KeysFromEitherKeypadModeGiveTheirCodes) {
    std::string term;
    std::unique_ptr<ProbeTerminal> t;
    for (const SentKey& key : kSentKeys) {
        if (key.term != term) {
            term = key.term;
            ProbeOptions options;
            options.term = term;
            t = std::make_unique<ProbeTerminal>(options);
            ASSERT_TRUE(t->wait_ready()) << term << "\n" << t->vt.text();
        }
        std::string shown;
        for (unsigned char c : key.bytes) shown += c < 0x20 ? "^" + std::string(1, static_cast<char>(c + 64)) : std::string(1, static_cast<char>(c));
        SCOPED_TRACE(term + ": " + shown);
        EXPECT_EQ(t->key(key.bytes), key.code);
    }
}
