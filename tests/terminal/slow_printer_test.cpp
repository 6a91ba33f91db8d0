// A printer that is slow but never stops, in a real zorbel on a
// pseudo-terminal: the calculator's P through printer programs that read
// the job at a set pace or take their time to end. Each case is a test of
// its own, so that the slow ones run side by side.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/processes.h"
#include "tests/terminal/zorbel_fixture.h"

namespace {

const std::string F2 = "\x1bOQ", Esc = "\x1b";
const std::string Now_Printing = "Now printing the calculator's tape", Prompt = "Printer off-line:";
const std::string Border = "+----------------------+\r\n";

// 1 + and S typed this often: a tape of 1 + 2 x count lines.
std::string Tape_Keys(int count) { return "1+" + std::string(static_cast<std::size_t>(count), 's'); }
// The size of its print job: a carriage return, then the two borders and
// the tape's lines, 26 bytes each.
std::size_t Job_Size(int count) { return 1 + 26 * (2 + 1 + 2 * static_cast<std::size_t>(count)); }

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class SlowPrinter {
public:
    // zorbel with this printer setting, the calculator open.
    explicit SlowPrinter(const std::string& setting)
        : t(folder, {.arguments = {"example.mnu"}, .env = {"ZORBEL_PRINTER=" + setting}}) {
        EXPECT_TRUE(t.wait_text("<F2> Calc")) << t.screen();
        t.send(F2);
        EXPECT_TRUE(t.wait_text("Esc - Exit")) << t.screen();
    }
    ~SlowPrinter() { Kill_Processes_In(folder.path()); }

    // Reads until cond holds, noting whether the printer prompt ever came.
    bool Watch(const std::function<bool()>& cond, int timeout_ms) {
        return t.wait_for(
            [&] {
                prompted = prompted || t.row(25).find(Prompt) != std::string::npos;
                return cond();
            },
            timeout_ms);
    }
    bool Printing() { return t.row(25).find(Now_Printing) != std::string::npos; }
    // The keys, then P: true once the job is on its way.
    bool Print(const std::string& keys) {
        t.send(keys + "p");
        return Watch([&] { return Printing(); }, 30000);
    }
    // Row 25 holds no prompt and no message (the idle clock may be there).
    bool Job_Over() {
        for (const char* word : {"Printer", "Stop", "Failed", "lp", "printing"})
            if (t.row(25).find(word) != std::string::npos) return false;
        return true;
    }
    std::string Out() const { return folder.read("out"); }
    bool Prompted() { return prompted || t.count_output(Prompt) > 0; }

    // Esc, Esc: the calculator closes and zorbel ends with 0.
    void Leave() {
        t.send(Esc);
        ASSERT_TRUE(t.wait_for([&] { return t.screen().find("Esc - Exit") == std::string::npos; })) << t.screen();
        t.send(Esc);
        ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
        EXPECT_TRUE(WIFEXITED(t.process.wait_status));
        EXPECT_EQ(t.status(), 0);
    }

    WorkFolder folder;
    ZorbelTerminal t;
    bool prompted = false;
};

// A printer program that reads the job steadily, however slowly: never
// failed (the prompt never comes, "Now printing" stays), and the job
// arrives once and whole.
struct Pace {
    const char* name;
    const char* rate;   // bytes a second
    int count;          // S typed after 1 +
    int seconds;        // the job's time at that pace, with room
};

void PrintTo(const Pace& pace, std::ostream* out) { *out << pace.name; }

// The printer setting for a reader at the pace's rate, writing to "out".
std::string Reader_At(const Pace& pace) { return std::string(SLOW_READER_PATH) + " " + pace.rate + " out"; }

class SlowPrinterPace : public ::testing::TestWithParam<Pace> {};

TEST_P(SlowPrinterPace, AReaderThatKeepsTakingTheJobIsNeverFailed) {
    const Pace& pace = GetParam();
    SlowPrinter p(Reader_At(pace));
    ASSERT_TRUE(p.Print(Tape_Keys(pace.count))) << p.t.screen();
    const std::int64_t started = pty::now_us();
    ASSERT_TRUE(p.Watch([&] { return !p.Printing(); }, pace.seconds * 1000)) << p.t.screen();
    const std::int64_t took_ms = (pty::now_us() - started) / 1000;
    EXPECT_FALSE(p.Prompted()) << "a printer that keeps taking the job is never failed";
    EXPECT_TRUE(p.Job_Over()) << p.t.screen();
    const std::string out = p.Out();
    EXPECT_EQ(out.size(), Job_Size(pace.count)) << "the whole job";
    EXPECT_EQ(Count(out, Border), 2u) << "once";
    RecordProperty("job_ms", static_cast<int>(took_ms));
    p.t.send("C7+8=");
    EXPECT_TRUE(p.t.wait_text("15.00")) << "the calculator went on\n" << p.t.screen();
    p.Leave();
}

INSTANTIATE_TEST_SUITE_P(Readers, SlowPrinterPace,
                         ::testing::Values(Pace{"100_Bps_2KB", "100", 38, 40}, Pace{"10_KBps_83KB", "10000", 1600, 30},
                                           Pace{"100_KBps_83KB", "100000", 1600, 20}),
                         [](const auto& test) { return std::string(test.param.name); });

// Esc while a job trickles out stops it as Stop Print does: the printer
// program is ended, nothing is said, and the Esc is not the calculator's.
// Whether the whole job is in the pipe, its end waiting for the reader, or
// the pipe is full and the job still being written.
class SlowPrinterEsc : public ::testing::TestWithParam<Pace> {};

TEST_P(SlowPrinterEsc, EscStopsAJobOnItsWay) {
    const Pace& pace = GetParam();
    SlowPrinter p(Reader_At(pace));
    ASSERT_TRUE(p.Print(Tape_Keys(pace.count))) << p.t.screen();
    ASSERT_TRUE(p.Watch([&] { return p.Out().size() >= 100; }, 5000)) << "the job is on its way";
    p.t.send(Esc);
    const std::int64_t sent = pty::now_us();
    ASSERT_TRUE(p.Watch([&] { return !p.Printing(); }, 5000)) << p.t.screen();
    EXPECT_LT(pty::now_us() - sent, 1000000) << "stopped at once";
    const std::size_t taken = p.Out().size();
    EXPECT_LT(taken, Job_Size(pace.count) / 2) << "the rest was not sent";
    EXPECT_TRUE(p.Job_Over()) << "nothing said\n" << p.t.screen();
    EXPECT_FALSE(p.Prompted());
    EXPECT_NE(p.t.screen().find("Esc - Exit"), std::string::npos) << "the calculator is still open";
    p.t.send("C7+8=");
    EXPECT_TRUE(p.t.wait_text("15.00")) << "the calculator went on\n" << p.t.screen();
    EXPECT_EQ(p.Out().size(), taken) << "the printer program took no more";
    p.Leave();
    EXPECT_EQ(Processes_Left_In(p.folder.path()), std::vector<pid_t>{}) << "nothing left running";
}

INSTANTIATE_TEST_SUITE_P(Readers, SlowPrinterEsc,
                         ::testing::Values(Pace{"100_Bps_2KB_all_in_the_pipe", "100", 38, 0},
                                           Pace{"1_KBps_83KB_the_pipe_full", "1000", 1600, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// A program that has taken the whole job is waited for without the 5 s
// limit: one that needs 7 s to end is not failed, so the job is never sent
// twice.
TEST(SlowPrinterTest, AProgramThatTookTheWholeJobIsWaitedForToTheEnd) {
    SlowPrinter p("./print.sh");
    p.folder.write("print.sh", "#!/bin/sh\ntrap '' HUP\ncat >> out\nsleep 7\n");
    ASSERT_EQ(::chmod((p.folder.path() / "print.sh").c_str(), 0755), 0);
    p.t.send("2+3=p");
    ASSERT_TRUE(p.Watch([&] { return p.Printing(); }, 10000)) << p.t.screen();
    const std::int64_t started = pty::now_us();
    ASSERT_TRUE(p.Watch([&] { return !p.Printing(); }, 20000)) << p.t.screen();
    EXPECT_GT(pty::now_us() - started, 6000000) << "until the program ended";
    EXPECT_FALSE(p.Prompted());
    EXPECT_TRUE(p.Job_Over()) << p.t.screen();
    EXPECT_EQ(Count(p.Out(), Border), 2u) << "the job once";
    p.Leave();
}

// A key ends the wait for a program that has taken the whole job: the job
// counts as delivered, and the key is the calculator's.
TEST(SlowPrinterTest, AKeyEndsTheWaitForAProgramThatTookTheWholeJob) {
    SlowPrinter p("./print.sh");
    p.folder.write("print.sh", "#!/bin/sh\ntrap '' HUP\ncat >> out\nexec sleep 60\n");
    ASSERT_EQ(::chmod((p.folder.path() / "print.sh").c_str(), 0755), 0);
    p.t.send("2+3=p");
    ASSERT_TRUE(p.Watch([&] { return p.Printing() && Count(p.Out(), Border) == 2; }, 10000)) << p.t.screen();
    p.t.settle(1000);
    ASSERT_TRUE(p.Printing()) << "still waiting for the program\n" << p.t.screen();
    p.t.send("*");
    const std::int64_t sent = pty::now_us();
    ASSERT_TRUE(p.Watch([&] { return !p.Printing(); }, 5000)) << p.t.screen();
    EXPECT_LT(pty::now_us() - sent, 1000000) << "at once";
    EXPECT_FALSE(p.Prompted());
    EXPECT_TRUE(p.Job_Over()) << "delivered: nothing said\n" << p.t.screen();
    p.t.send("2=");
    EXPECT_TRUE(p.t.wait_text("10.00")) << "the * was the calculator's\n" << p.t.screen();
    EXPECT_EQ(Count(p.Out(), Border), 2u) << "the job once";
    p.Leave();
}

// Try again on the printer prompt: the prompt leaves the bottom line at
// once, while the new program takes its time.
TEST(SlowPrinterTest, TheAnsweredPromptLeavesAtOnce) {
    SlowPrinter p("./print.sh");
    // The first program never reads; the second waits 3 s, then takes the job.
    p.folder.write("print.sh", "#!/bin/sh\ntrap '' HUP\n"
                               "if [ ! -e first ]; then : > first; exec sleep 60; fi\n"
                               "sleep 3\ncat >> out\n");
    ASSERT_EQ(::chmod((p.folder.path() / "print.sh").c_str(), 0755), 0);
    p.t.send("2+3=p");
    ASSERT_TRUE(p.t.wait_for([&] { return p.t.row(25).find(Prompt) != std::string::npos; }, 20000)) << p.t.screen();
    p.t.send("\r");   // Try again
    const std::int64_t sent = pty::now_us();
    ASSERT_TRUE(p.t.wait_for([&] { return p.Printing(); }, 5000)) << p.t.screen();
    EXPECT_LT(pty::now_us() - sent, 1000000) << "the prompt left at once";
    EXPECT_TRUE(p.t.wait_for([&] { return !p.Printing(); }, 15000)) << p.t.screen();
    EXPECT_EQ(Count(p.Out(), Border), 2u) << "the job once";
    p.Leave();
}

}  // namespace
