// The terminal backend as a user meets it: the probe on a pseudo-terminal,
// its screen read back through libvterm.
#include <iconv.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "pc/cp437.h"
#include "pc/scripted/run_files.h"
#include "tests/terminal/modes.h"
#include "tests/terminal/probe_fixture.h"
#include "tests/terminal/terminfo_string.h"

namespace {

// ANSI palette index of each BIOS colour (BIOS: blue 1, green 2, red 4).
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The glyph iconv's CP437 table gives a byte; 0 where it gives a control code.
char32_t iconv_cp437(std::uint8_t byte) {
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* in_ptr = in;
    char* out_ptr = reinterpret_cast<char*>(out);
    std::size_t in_left = 1, out_left = 4;
    std::size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return 0;
    char32_t point = out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
    return point < 0x20 || point == 0x7F ? 0 : point;
}

std::string hex(int value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X", value);
    return buffer;
}

}  // namespace

TEST(TerminalProbe, EveryGlyphIsTheCodePage437OneAsIconvHasIt) {
    ProbeTerminal t;
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE("byte " + hex(b));
        char32_t shown = t.cell(probe::kGlyphColumn + b % 32, probe::kGlyphRow + b / 32).ch;
        char32_t oracle = iconv_cp437(static_cast<std::uint8_t>(b));
        // iconv has control codes where the PC shows glyphs: those must at
        // least be glyphs, never the controls themselves.
        char32_t want = oracle ? oracle : b == 0 ? U' ' : pc::cp437_to_unicode(static_cast<std::uint8_t>(b));
        EXPECT_EQ(static_cast<std::uint32_t>(shown ? shown : U' '), static_cast<std::uint32_t>(want));
        EXPECT_TRUE(shown == 0 || shown >= 0x20) << "a control code reached the terminal";
    }
}

struct ColourCase {
    const char* term;
    const char* no_color;
    bool mono;
};

class ProbeColours : public testing::TestWithParam<ColourCase> {};

TEST_P(ProbeColours, EveryAttributeShowsItsColourOrMonochromeLook) {
    ProbeOptions options;
    options.term = GetParam().term;
    options.env = {std::string("NO_COLOR=") + GetParam().no_color};
    ProbeTerminal t(options);
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    for (int a = 0; a < 256; ++a) {
        SCOPED_TRACE("attribute " + hex(a) + " on " + GetParam().term);
        VtCell c = t.cell(probe::kAttributeColumn + a % 16, probe::kAttributeRow + a / 16);
        int fg = a & 7, bg = (a >> 4) & 7;
        if (GetParam().mono) {
            bool hidden = (a & 0x77) == 0;
            EXPECT_EQ(c.ch ? c.ch : U' ', hidden ? U' ' : U'x');
            EXPECT_EQ(c.fg, -1);
            EXPECT_EQ(c.bg, -1);
            EXPECT_EQ(c.bold, !hidden && (a & 0x08));
            EXPECT_EQ(c.blink, !hidden && (a & 0x80));
            EXPECT_EQ(c.underline, !hidden && fg == 1 && bg == 0);
            EXPECT_EQ(c.reverse, !hidden && fg == 0 && bg == 7);
        } else {
            EXPECT_EQ(c.ch, U'x');
            EXPECT_EQ(c.fg, kAnsiOf[fg] + ((a & 0x08) ? 8 : 0));
            EXPECT_EQ(c.bg, kAnsiOf[bg]);
            EXPECT_EQ(c.blink, (a & 0x80) != 0);
        }
    }
    // The window's shadow (attribute 08h) keeps the characters under it.
    VtCell shadow = t.cell(probe::kWindowColumn - 1, probe::kWindowRow + 2);
    if (!GetParam().mono) {
        EXPECT_EQ(shadow.fg, 8);
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, ProbeColours,
                         testing::Values(ColourCase{"xterm-256color", "", false},
                                         ColourCase{"xterm", "", false},
                                         ColourCase{"xterm-256color", "1", true}),
                         [](const testing::TestParamInfo<ColourCase>& param) {
                             return std::string(param.param.mono ? "mono" : "colour") +
                                    std::to_string(param.index);
                         });

class ProbeKeys : public testing::TestWithParam<const char*> {};

TEST_P(ProbeKeys, EveryKeyOfTheTerminalDescriptionGivesItsCode) {
    struct CapCode {
        const char* cap;
        int code;
    };
    const CapCode caps[] = {
        {"kcuu1", -72}, {"kcud1", -80}, {"kcub1", -75}, {"kcuf1", -77}, {"khome", -71},
        {"kend", -79},  {"kpp", -73},   {"knp", -81},   {"kich1", -82}, {"kdch1", -83},
        {"kf1", -59},   {"kf2", -60},   {"kf3", -61},   {"kf4", -62},   {"kf5", -63},
        {"kf6", -64},   {"kf7", -65},   {"kf8", -66},   {"kf9", -67},   {"kf10", -68},
        {"kf11", -133}, {"kf12", -134},
    };
    std::vector<std::pair<std::string, int>> sends;
    for (const CapCode& c : caps) {
        std::string seq = terminfo_string(GetParam(), c.cap);
        if (!seq.empty()) sends.emplace_back(seq, c.code);
    }
    ASSERT_GE(sends.size(), 20u);

    ProbeOptions options;
    options.term = GetParam();
    ProbeTerminal t(options);
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    for (const auto& [seq, code] : sends) EXPECT_EQ(t.key(seq), code) << "sequence " << seq.substr(1);
    // Characters, the Esc deadline, the erase character and UTF-8 input.
    EXPECT_EQ(t.key("a"), 'a');
    EXPECT_EQ(t.key("\r"), 13);
    EXPECT_EQ(t.key("\t"), 9);
    EXPECT_EQ(t.key("\x1b"), 27);
    EXPECT_EQ(t.key("\x7f"), 8);       // the pseudo-terminal's erase is 127
    EXPECT_EQ(t.key("\x08"), 127);
    EXPECT_EQ(t.key("\xc3\xa9"), 130); // é
    EXPECT_EQ(t.key("\xe2\x95\x94"), 201);   // ╔
    EXPECT_EQ(t.key("\x1b[1;5A"), -141);     // Ctrl+Up
}

INSTANTIATE_TEST_SUITE_P(Terminals, ProbeKeys, testing::Values("xterm", "screen", "linux"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

// Alt keys sent as Esc prefixes and reports that are no keys: each gives its
// one code, or nothing, and never an Esc that backs out of a menu.
TEST(TerminalProbe, AltKeysAndReportsNeverBecomeStrayKeys) {
    struct Case {
        const char* bytes;
        int code;
    };
    const Case cases[] = {
        {"\x1b\r", -28},                      // Alt+Enter
        {"\x1b\x7f", -14},                    // Alt+Backspace
        {"\x1b" "a", -30},                     // Alt+A
        {"\x1b\xc3\xa9k", 'k'},              // Alt+é: no PC key
        {"\x1b[M !!k", 'k'},                   // X10 mouse press
        {"\x1b[<0;12;5Mk", 'k'},               // SGR mouse press
        {"\x1b[200~k\x1b[201~", 'k'},          // a bracketed paste of k
        {"\x1b[Ik", 'k'},                      // focus in
    };
    ProbeTerminal t;
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    for (const Case& c : cases) EXPECT_EQ(t.key(c.bytes), c.code) << "case " << &c - cases;
    EXPECT_EQ(t.key("j"), 'j');   // nothing was left over
}

TEST(TerminalProbe, ASmallTerminalShowsTheSizeItNeedsAndRecoversOnResize) {
    ProbeOptions options;
    options.columns = 60;
    options.rows = 20;
    ProbeTerminal t(options);
    ASSERT_TRUE(t.wait_for([&] { return t.row(1).find("80x25") != std::string::npos; })) << t.vt.text();
    EXPECT_NE(t.row(1).find("60x20"), std::string::npos) << t.row(1);
    t.send("zz");   // typed at the notice: nothing for the program
    t.resize(100, 30);
    t.left = 10;   // centred
    t.top = 2;
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    EXPECT_EQ(t.key("q"), 'q');   // the first key it sees
    t.resize(70, 25);
    t.left = t.top = 0;   // the notice stands at the top left
    ASSERT_TRUE(t.wait_for([&] { return t.row(1).find("70x25") != std::string::npos; })) << t.vt.text();
    t.resize(80, 25);
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    EXPECT_EQ(t.key("r"), 'r');
}

TEST(TerminalProbe, QuitSignalsEndWithStatus0AndTheTerminalRestored) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        ProbeTerminal t;
        ASSERT_TRUE(t.wait_ready()) << t.vt.text();
        t.send("\x16");   // hide the cursor first
        ASSERT_TRUE(t.wait_for([&] { return !t.vt.cursor_visible(); }));
        ::kill(t.process.pid, signal);
        ASSERT_TRUE(t.wait_exit());
        ASSERT_TRUE(WIFEXITED(t.process.wait_status));
        EXPECT_EQ(WEXITSTATUS(t.process.wait_status), 0);
        EXPECT_TRUE(t.vt.cursor_visible());
        expect_modes_restored(t.process);
        // What the program left stays on the screen, and the shell's
        // prompt comes on a fresh line below it: the terminal scrolled once.
        EXPECT_NE(t.row(24).find(probe::kMessage), std::string::npos) << t.vt.text();
        EXPECT_EQ(t.row(25).find_first_not_of(' '), std::string::npos) << t.vt.text();
        int column = -1, row = -1;
        t.vt.cursor(column, row);
        EXPECT_EQ(column, 0);
        EXPECT_EQ(row, 24);
    }
}

TEST(TerminalProbe, AnExitStatusFromInsideTheKeyLoopRestoresTheTerminal) {
    ProbeTerminal t;
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    t.send("\x16\x18");   // hide the cursor, then Ctrl+X
    ASSERT_TRUE(t.wait_exit());
    ASSERT_TRUE(WIFEXITED(t.process.wait_status));
    EXPECT_EQ(WEXITSTATUS(t.process.wait_status), probe::kExitStatus);
    EXPECT_TRUE(t.vt.cursor_visible());
    expect_modes_restored(t.process);
}

TEST(TerminalProbe, ACrashRestoresTheTerminalAndStillShowsAsACrash) {
    ProbeTerminal t;
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    ::kill(t.process.pid, SIGSEGV);
    ASSERT_TRUE(t.wait_exit());
    ASSERT_TRUE(WIFSIGNALED(t.process.wait_status));
    EXPECT_EQ(WTERMSIG(t.process.wait_status), SIGSEGV);
    expect_modes_restored(t.process);
}

TEST(TerminalProbe, ClosingTheTerminalEndsAWaitingProgramAtOnceWithoutSpinning) {
    ProbeTerminal t;
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    std::int64_t closed = pty::now_us();
    pty::close_terminal(t.process);
    ASSERT_TRUE(t.wait_exit(5000));
    EXPECT_LT(pty::now_us() - closed, 1000000);
    ASSERT_TRUE(WIFEXITED(t.process.wait_status));
    EXPECT_EQ(WEXITSTATUS(t.process.wait_status), 0);
    EXPECT_LT(t.process.cpu_seconds, 0.1);
}

// The probe leads its own session here, so the kernel never stops it for
// SIGTSTP (an orphaned process group): the handler gives the terminal back
// and takes it again at once. SIGSTOP stops it for real.
TEST(TerminalProbe, SuspendGivesTheTerminalBackAndContinueRedraws) {
    ProbeTerminal t;
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    std::size_t before = t.process.output.size();
    ::kill(t.process.pid, SIGTSTP);
    t.vt.feed("\x1b[H\x1b[2J");   // the shell used the screen meanwhile
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    std::string after = t.process.output.substr(before);
    std::size_t reset = after.find("\x1b[0m"), redraw = after.find("\x1b[2J");
    EXPECT_NE(reset, std::string::npos);
    EXPECT_NE(redraw, std::string::npos);
    EXPECT_LT(reset, redraw);
    EXPECT_EQ(t.key("k"), 'k');

    ::kill(t.process.pid, SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(t.process.pid, &status, WUNTRACED), t.process.pid);
    ASSERT_TRUE(WIFSTOPPED(status));
    t.vt.feed("\x1b[H\x1b[2J");
    ::kill(t.process.pid, SIGCONT);
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    EXPECT_EQ(t.key("j"), 'j');
}

// Every process below root (the shell's job: the script and the probe) is
// stopped, as a user typing fg after Ctrl+Z finds it.
bool job_stopped(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> parents;   // pid, parent
    std::vector<std::pair<pid_t, char>> states;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        const pid_t pid = std::stoi(name);
        parents.emplace_back(pid, parent);
        states.emplace_back(pid, state);
    }
    std::vector<pid_t> below = {root};
    for (std::size_t i = 0; i < below.size(); ++i)
        for (const auto& [pid, parent] : parents)
            if (parent == below[i]) below.push_back(pid);
    if (below.size() < 3) return false;   // the script and the probe
    for (const auto& [pid, state] : states)
        if (pid != root && std::find(below.begin(), below.end(), pid) != below.end() && state != 'T')
            return false;
    return true;
}

// As users run it: under a calling script, itself a job of an interactive
// shell. Ctrl+Z stops the script at once, and the shell may take the
// terminal back before the probe has restored it; fg must still bring it back.
TEST(TerminalProbe, CtrlZUnderACallingScriptAndFgResumeEveryTime) {
    ProbeOptions options;
    options.launcher = {"/bin/bash", "--norc", "--noprofile", "-i", "-s"};   // the probe is $1
    options.env = {"PS1=shell$ ", "HISTFILE=/dev/null"};
    ProbeTerminal t(options);
    t.send("sh -c '\"$0\"; :' \"$1\"\r");
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        t.vt.feed("\x1b[H\x1b[2J");
        t.send("\x1a");
        ASSERT_TRUE(t.wait_for([&] { return t.vt.text().find("Stopped") != std::string::npos; }, 5000))
            << t.vt.text();
        ASSERT_TRUE(t.wait_for([&] { return job_stopped(t.process.pid); }, 5000)) << "the probe never stopped";
        t.vt.feed("\x1b[H\x1b[2J");
        t.send("fg\r");
        ASSERT_TRUE(t.wait_for([&] { return t.ready(); }, 5000)) << "not resumed:\n" << t.vt.text();
        EXPECT_EQ(t.key("k"), 'k');
    }
    t.vt.feed("\x1b[H\x1b[2J");
    t.send("\x18");   // the probe ends, then the shell
    ASSERT_TRUE(t.wait_for([&] { return t.vt.text().find("shell$") != std::string::npos; })) << t.vt.text();
    t.send("exit\r");
    ASSERT_TRUE(t.wait_exit());
    expect_modes_restored(t.process);
}

TEST(TerminalProbe, StandardOutputGoesToTheScreenOrWhereItIsRedirected) {
    {
        ProbeTerminal t;
        ASSERT_TRUE(t.wait_ready()) << t.vt.text();
        t.send("\x10");
        ASSERT_TRUE(t.wait_for([&] { return t.row(probe::kCodeRow + 2).find("probe output") != std::string::npos; }))
            << t.vt.text();
    }
    std::string path = testing::TempDir() + "probe_stdout.txt";
    ProbeOptions options;
    options.stdout_path = path;
    ProbeTerminal t(options);
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    t.send("\x10\x18");
    ASSERT_TRUE(t.wait_exit());
    const std::string text = pc::scripted::file_bytes(path);
    std::remove(path.c_str());
    EXPECT_EQ(text, probe::kStdoutText);
}

TEST(TerminalProbe, WithoutUtf8LinesComeFromTheAlternateSetAndNothingElseIsNotAscii) {
    ProbeOptions options;
    options.term = "xterm";
    options.utf8 = false;
    ProbeTerminal t(options);
    ASSERT_TRUE(t.wait_ready()) << t.vt.text();
    for (unsigned char c : t.process.output) ASSERT_LT(c, 0x80) << "an 8-bit byte reached a 7-bit terminal";
    // The double-line window frame, drawn with the terminal's single lines.
    EXPECT_EQ(t.cell(probe::kWindowColumn, probe::kWindowRow).ch, U'┌');
    EXPECT_EQ(t.cell(probe::kWindowColumn + 1, probe::kWindowRow + probe::kWindowHeight - 1).ch, U'─');
    // é becomes e; ░ the checkerboard.
    EXPECT_EQ(t.cell(probe::kGlyphColumn + 0x82 % 32, probe::kGlyphRow + 0x82 / 32).ch, U'e');
    EXPECT_EQ(t.cell(probe::kGlyphColumn + 0xB0 % 32, probe::kGlyphRow + 0xB0 / 32).ch, U'▒');
}
