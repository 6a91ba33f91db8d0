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

namespace {

constexpr std::uint16_t Mouse = 0xFF00;   // kMouseWord

// An SGR press and an X10 press at the screen's column 5, row 13.
const std::string Sgr_Press = "\x1b[<0;5;13M";
const std::string X10_Press = std::string("\x1b[M") + static_cast<char>(32) + static_cast<char>(32 + 5) +
                              static_cast<char>(32 + 13);

}  // namespace

// Every cut of a report, its rest gap_ms later, and a 7 typed 600 ms after
// that. Within the deadline the report is an event; past it, the bytes
// before the cut that made an Esc alone (ESC, ESC [) stay that Esc, and
// the rest, or the whole report cut later, is dropped, never typed, and
// grows the deadline as a late key does. The 7 is always the 7.
TEST(InputQueue, TheRestOfACutMouseReportIsDroppedWhole) {
    std::vector<ArrivalCase> cases;
    for (const std::string& report : {Sgr_Press, X10_Press}) {
        for (std::size_t cut = 1; cut < report.size(); ++cut) {
            for (std::int64_t gap : {10, 24, 26, 40, 200}) {
                const bool late = gap > 25;
                std::vector<std::uint16_t> words;
                if (!late) words.push_back(Mouse);
                if (late && cut <= 2) words.push_back(Esc);
                words.push_back(Seven);
                cases.push_back({"", {{0, report.substr(0, cut)}, {gap, report.substr(cut)}, {gap + 600, "7"}},
                                 words, late ? gap + gap / 2 : 25});
            }
        }
    }
    Check_Arrivals(cases);
}

// The rest of a report that comes in pieces, and after the window.
TEST(InputQueue, ACutReportsRestIsDroppedAsItComesWithinHalfASecond) {
    Check_Arrivals({
        {"in three", {{0, "\x1b[<0;5"}, {100, ";1"}, {300, "3M"}, {400, "7"}}, {Seven}, 450},
        {"after the Esc, in three", {{0, "\x1b"}, {100, "[<0"}, {200, ";5;13M"}, {900, "7"}}, {Esc, Seven}, 300},
        {"X10 byte by byte", {{0, "\x1b[M"}, {50, " "}, {100, "%"}, {150, "-"}, {200, "7"}}, {Seven}, 225},
        // Past 500 ms the bytes are what they are.
        {"the rest too late", {{0, "\x1b[<0;5"}, {600, "7"}}, {Seven}},
        // A byte no report holds ends it, and is decoded.
        {"Enter in the cut", {{0, "\x1b[<0;5"}, {100, "\r"}}, {0x1C0D}},
    });
}

namespace {

// Bytes as a terminal gives them to a program that takes at most the
// queue's cap before it decodes: in reads of 4096 bytes, 1 ms apart.
std::vector<std::uint16_t> Words_Through_The_Cap(const std::string& bytes, const KeyMap& map = {}) {
    KeyInput input;
    std::vector<std::uint16_t> words;
    std::int64_t now = 0;
    std::size_t taken = 0;
    while (taken < bytes.size()) {
        while (taken < bytes.size() && input.pending.size() < kInputCap) {
            const std::size_t n = std::min<std::size_t>(4096, bytes.size() - taken);
            input.pending.append(std::string_view(bytes).substr(taken, n), now += Ms);
            taken += n;
        }
        decode_pending(input, now, map);
    }
    for (std::int64_t wake = decode_pending(input, now += 1000 * Ms, map); wake >= 0;)
        wake = decode_pending(input, now = std::max(now, wake), map);
    words.assign(input.keys.begin(), input.keys.end());
    EXPECT_EQ(input.pending.size(), 0u);
    return words;
}

}  // namespace

// A report longer than the queue's cap is dropped whole: not typed, and
// the key after it is read.
TEST(InputQueue, AReportPastTheCapIsDroppedWhole) {
    for (std::size_t digits : {70000u, 1u << 20}) {
        SCOPED_TRACE(std::to_string(digits) + " digits");
        const std::string column(digits, '1');
        EXPECT_EQ(Words_Through_The_Cap("\x1b[<0;" + column + ";13M7"), std::vector<std::uint16_t>{Seven});
        EXPECT_EQ(Words_Through_The_Cap("5\x1b[<0;" + column + ";13m7"), (std::vector<std::uint16_t>{Five, Seven}));
    }
    // Any sequence the cap cuts goes the same way.
    EXPECT_EQ(Words_Through_The_Cap("\x1b[" + std::string(70000, '1') + "~7"), std::vector<std::uint16_t>{Seven});
}

// Reports that come while reporting was not asked for (a terminal left
// in mouse mode by another program) are no key.
TEST(InputQueue, ReportsNotAskedForAreNoKey) {
    KeyMap off;
    off.mouse = false;
    for (const std::string& report : {Sgr_Press, X10_Press, std::string("\x1b[<0;5;13m"), std::string("\x1b[<64;5;13M")}) {
        SCOPED_TRACE(Printable({{0, report}}));
        KeyInput input;
        input.pending.append(report + "7", 0);
        decode_pending(input, 0, off);
        EXPECT_EQ(std::vector<std::uint16_t>(input.keys.begin(), input.keys.end()), std::vector<std::uint16_t>{Seven});
        EXPECT_TRUE(input.mice.empty());
        EXPECT_EQ(input.pending.size(), 0u);
    }
}
