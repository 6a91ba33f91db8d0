// The input queue: keys told apart by when their bytes arrived, given here
// as data, whether the program reads them at once or only when it is no
// longer busy; ESCDELAY; the rest of a sequence that comes late.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "pc/terminal/input_queue.h"

using namespace pc::terminal;

namespace {

constexpr std::int64_t Ms = 1000;

// Bytes that arrive together, at_ms after the start.
struct Chunk {
    std::int64_t at_ms;
    std::string bytes;
};

std::string Printable(const std::vector<Chunk>& chunks) {
    std::string out;
    for (const Chunk& chunk : chunks) {
        // Appended piece by piece: GCC 12 at -O3 sees a false overlap in
        // "@" + string (-Werror=restrict).
        out += '@';
        out += std::to_string(chunk.at_ms);
        out += "ms \"";
        for (unsigned char c : chunk.bytes) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, c < 0x20 || c >= 0x7F ? "\\x%02X" : "%c", c);
            out += buffer;
        }
        out += "\" ";
    }
    return out;
}

// The words a program reads from these arrivals. Not busy: it decodes as
// each chunk arrives and whenever the queue asks to be woken. Busy: it
// decodes once, a second after the last chunk came.
std::vector<std::uint16_t> Words_Read(KeyInput& input, const std::vector<Chunk>& chunks, bool busy) {
    const KeyMap map;
    std::vector<std::uint16_t> words;
    auto decode_until = [&](std::int64_t now, std::int64_t before) {
        for (std::int64_t wake = decode_pending(input, now, map); wake >= 0 && wake < before;)
            wake = decode_pending(input, now = wake, map);
        words.insert(words.end(), input.keys.begin(), input.keys.end());
        input.keys.clear();
    };
    const std::int64_t end = (chunks.empty() ? 0 : chunks.back().at_ms * Ms) + 1000 * Ms;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        input.pending.append(chunks[i].bytes, chunks[i].at_ms * Ms);
        if (!busy) decode_until(chunks[i].at_ms * Ms, i + 1 < chunks.size() ? chunks[i + 1].at_ms * Ms : end);
    }
    decode_until(end, end + 1000 * Ms);
    return words;
}

constexpr std::uint16_t Esc = 0x011B, Up = 0x4800, Down = 0x5000, Alt7 = 0x7E00, Seven = 0x0837,
                        Five = 0x0635, Bracket = 0x1A5B, A = 0x1E41, O = 0x184F, h = 0x2368, x = 0x2D78,
                        EAcute = 0x0082;

struct ArrivalCase {
    const char* name;
    std::vector<Chunk> chunks;
    std::vector<std::uint16_t> words;
    std::int64_t deadline_ms = 25;   // the deadline after them
    std::int64_t escdelay_ms = 25;   // the deadline before them
};

void Check_Arrivals(const std::vector<ArrivalCase>& cases) {
    for (const ArrivalCase& c : cases) {
        for (bool busy : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + ": " + Printable(c.chunks) + (busy ? "(busy)" : "(reading)"));
            KeyInput input;
            input.deadline_us = c.escdelay_ms * Ms;
            EXPECT_EQ(Words_Read(input, c.chunks, busy), c.words);
            EXPECT_EQ(input.deadline_us, c.deadline_ms * Ms);
            EXPECT_EQ(input.pending.size(), 0u);
        }
    }
}

}  // namespace

TEST(InputQueue, EscAndTheKeyAfterItAreToldApartByTheirArrivalTimes) {
    Check_Arrivals({
        {"Alt+7 from a terminal", {{0, "\x1b" "7"}}, {Alt7}},
        {"gap 0", {{0, "\x1b"}, {0, "7"}}, {Alt7}},
        {"gap 10", {{0, "\x1b"}, {10, "7"}}, {Alt7}},
        {"gap 24", {{0, "\x1b"}, {24, "7"}}, {Alt7}},
        {"gap 26", {{0, "\x1b"}, {26, "7"}}, {Esc, Seven}},
        {"gap 40", {{0, "\x1b"}, {40, "7"}}, {Esc, Seven}},
        {"5, Esc, 7 during a flash", {{0, "5"}, {5, "\x1b"}, {45, "7"}}, {Five, Esc, Seven}},
        {"Esc twice", {{0, "\x1b"}, {10, "\x1b"}}, {Esc, Esc}},
        {"a character split in two", {{0, "\xc3"}, {10, "\xa9"}}, {EAcute}},
        {"a character split too late", {{0, "\xc3"}, {40, "\xa9"}}, {}},
    });
}

TEST(InputQueue, AnArrowStaysAnArrowWithinTheDeadlineAndIsNeverTypedAfterIt) {
    Check_Arrivals({
        {"gap 0", {{0, "\x1b"}, {0, "[A"}}, {Up}},
        {"gap 10", {{0, "\x1b"}, {10, "[A"}}, {Up}},
        {"gap 24", {{0, "\x1b["}, {24, "A"}}, {Up}},
        // Later: the Esc is taken alone, the rest dropped, the deadline grown.
        {"gap 26", {{0, "\x1b"}, {26, "[A"}}, {Esc}, 39},
        {"gap 40", {{0, "\x1b["}, {40, "A"}}, {Esc}, 60},
        {"the rest in two", {{0, "\x1b"}, {100, "["}, {200, "A"}}, {Esc}, 300},
        {"at most 500 ms", {{0, "\x1b"}, {450, "[A"}}, {Esc}, 500},
        {"the next arrow as slow", {{0, "\x1b"}, {40, "[A"}, {1000, "\x1b"}, {1040, "[B"}}, {Esc, Down}, 60},
        {"past 500 ms: typed", {{0, "\x1b"}, {600, "[A"}}, {Esc, Bracket, A}},
        {"no sequence: typed", {{0, "\x1b"}, {100, "Oh"}}, {Esc, O, h}},
        {"a key after it", {{0, "\x1b"}, {30, "7"}}, {Esc, Seven}},
        {"a paste after it", {{0, "\x1b"}, {100, "[200~x\r\x1b[201~"}}, {Esc, x}, 150},
        {"ESCDELAY=100", {{0, "\x1b"}, {40, "[A"}}, {Up}, 100, 100},
        {"ESCDELAY=1", {{0, "\x1b"}, {2, "[A"}}, {Esc}, 3, 1},
    });
}

// Streams made at random from the pieces of sequences, with gaps on both
// sides of every deadline: what the keys are never depends on when the
// program read them, every byte is decided, and the deadline only grows,
// to at most 500 ms.
TEST(InputQueue, KeysDoNotDependOnWhenTheProgramReads) {
    const char* pieces[] = {"\x1b", "\x1b", "[", "A", "O", "P", "7", "\r", "\xc3", "\xa9",
                            "[200~", "[201~", "1;5", "~", "[M !", "[<0;5", ";13M", "Ok"};
    const std::int64_t gaps_ms[] = {0, 0, 5, 24, 26, 40, 100, 499, 501, 700};
    std::mt19937 random(18);
    for (int run = 0; run < 3000; ++run) {
        std::vector<Chunk> chunks;
        std::int64_t at_ms = 0;
        const int count = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < count; ++i) {
            at_ms += gaps_ms[random() % std::size(gaps_ms)];
            chunks.push_back({at_ms, pieces[random() % std::size(pieces)]});
        }
        const std::int64_t escdelay_ms = run % 3 == 0 ? 1 : run % 3 == 1 ? 25 : 100;
        SCOPED_TRACE(Printable(chunks) + "ESCDELAY=" + std::to_string(escdelay_ms));
        KeyInput reading, busy;
        reading.deadline_us = busy.deadline_us = escdelay_ms * Ms;
        ASSERT_EQ(Words_Read(reading, chunks, false), Words_Read(busy, chunks, true));
        ASSERT_EQ(reading.deadline_us, busy.deadline_us);
        ASSERT_EQ(reading.pending.size(), 0u);
        ASSERT_EQ(busy.pending.size(), 0u);
        ASSERT_GE(busy.deadline_us, escdelay_ms * Ms);
        ASSERT_LE(busy.deadline_us, std::max<std::int64_t>(escdelay_ms * Ms, kLateSequenceUs));
    }
}

TEST(InputQueue, EscdelaySetsTheDeadlineWhenItIsANumber) {
    struct Case {
        const char* setting;
        std::int64_t ms;
    };
    for (Case c : {Case{nullptr, 25}, {"", 25}, {"abc", 25}, {"25ms", 25}, {" 30", 25}, {"1e3", 25}, {"-", 25},
                   {"10", 10}, {"+40", 40}, {"0", 1}, {"-5", 1}, {"1000", 1000}, {"1001", 1000},
                   {"99999999999999999999", 1000}}) {
        EXPECT_EQ(esc_deadline_us(c.setting), c.ms * Ms) << (c.setting ? c.setting : "(unset)");
    }
}

TEST(InputQueue, ALongPasteDecodesInOnePass) {
    KeyInput input;
    input.pending.append(std::string(1 << 16, 'a'), 0);
    EXPECT_EQ(decode_pending(input, 0, KeyMap{}), -1);
    EXPECT_EQ(input.keys.size(), 1u << 16);
    EXPECT_EQ(input.pending.size(), 0u);
}
