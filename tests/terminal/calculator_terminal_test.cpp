// The calculator in a real zorbel on a pseudo-terminal, read back through
// libvterm: F2 and Esc, a print job that lp refuses, and a print job through
// a real CUPS scheduler of the test's own.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "harness/processes.h"
#include "pc/scripted/run_files.h"
#include "tests/terminal/zorbel_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using pc::scripted::file_bytes;

constexpr std::string_view Key_F2 = "\x1bOQ";

// printf's "%18.2f", a blank and the mark: one tape line.
std::string Tape_Text(double value, const char* mark) {
    char text[64];
    std::snprintf(text, sizeof text, "%18.2f %s", value, mark);
    return text;
}

// The print job of the tape of 2 + 3 =.
std::string Job_Of_Two_And_Three() {
    const std::string border = "+----------------------+";
    std::string job = "\r" + border + "\r\n";
    for (const std::string& line : {Tape_Text(2, " +"), Tape_Text(3, " ="), Tape_Text(5, "  "), std::string(21, ' ')})
        job += "|" + line + " |\r\n";
    return job + border + "\r\n";
}

class CalculatorTerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        work = folder.path();
        ASSERT_TRUE(fs::exists(ZORBEL_PATH)) << "zorbel is not built: " << ZORBEL_PATH;
    }

    // zorbel on the example menu, with these settings over the environment.
    void Start(std::vector<std::string> env) {
        ZorbelOptions options{.arguments = {"example.mnu"}, .env = std::move(env)};
        // No file may grow at all: a write past the limit raises SIGXFSZ.
        if (no_file_growth) options.wrapper = {"/bin/sh", "-c", "ulimit -f 0 && exec \"$0\" \"$@\""};
        t = std::make_unique<ZorbelTerminal>(folder, options);
        ASSERT_TRUE(Wait_For("<F2> Calc")) << t->screen();
    }
    // A new zorbel after the last one, on a screen of its own.
    void Restart(std::vector<std::string> env) {
        t.reset();
        Start(std::move(env));
    }
    bool Shows(std::string_view text) { return Wait_For(text, 0); }
    bool Wait_For(std::string_view text, int ms = 10000) { return t->wait_text(text, ms); }
    // Keys, then whatever the program draws until it is quiet.
    void Keys(std::string_view keys) {
        t->send(keys);
        t->read_until_quiet(200);
    }
    std::string Row(int row) { return t->vt.row_text(row); }
    // A stand-in program in the test's own bin folder (none when the script
    // is empty); the folder.
    fs::path Stand_In(const std::string& name, const std::string& script) {
        const fs::path bin = work / "bin";
        fs::create_directories(bin);
        fs::remove(bin / name);
        if (!script.empty()) {
            std::ofstream(bin / name) << script;
            ::chmod((bin / name).c_str(), 0755);
        }
        return bin;
    }
    // The calculator closes (a lone Esc is known only after its deadline).
    // F2, and the calculator's picture on the screen.
    bool Open_Calculator() {
        t->send(Key_F2);
        return Wait_For("Esc - Exit");
    }
    // Esc, then the rest of an arrow's bytes gap_ms later, as over a slow link.
    void Send_Split_Arrow(std::string_view rest, int gap_ms) {
        t->send("\x1b");
        t->settle(gap_ms);
        t->send(rest);
    }
    bool Closes() {
        return t->wait_for([&] { return t->vt.text().find("Esc - Exit") == std::string::npos; }, 3000);
    }
    // Row 25 holds no prompt and no message (the idle clock may be there).
    bool Quiet_Message_Line() {
        const std::string row = Row(24);
        for (const char* word : {"Printer", "Stop", "Failed", "lp", "printing"})
            if (row.find(word) != std::string::npos) return false;
        return true;
    }
    // Esc from the calculator, Esc from the main menu: status 0 by exit,
    // not by a signal.
    void Leave_Normally() {
        t->send("\x1b");
        EXPECT_TRUE(Closes()) << t->screen();
        t->send("\x1b");
        ASSERT_TRUE(t->wait_exit(10000)) << t->screen();
        EXPECT_TRUE(WIFEXITED(t->process.wait_status)) << "ended by signal " << WTERMSIG(t->process.wait_status);
        EXPECT_EQ(t->status(), 0);
    }

    WorkFolder folder;
    fs::path work;
    bool no_file_growth = false;
    std::unique_ptr<ZorbelTerminal> t;
};

TEST_F(CalculatorTerminalTest, F2OpensTheCalculatorAndEscGivesTheMenuBack) {
    Start({});
    Keys("");
    std::vector<std::string> menu;
    for (int row = 0; row < 24; ++row) menu.push_back(Row(row));
    ASSERT_TRUE(Open_Calculator()) << t->vt.text();
    // The picture stands at column 50, row 1 (cells 49 and 0 here).
    EXPECT_EQ(t->vt.cell(54, 0).ch, U'┌');
    EXPECT_EQ(t->vt.cell(49, 21).ch, U'╚');
    EXPECT_EQ(t->vt.cell(78, 21).ch, U'╝');
    Keys("2+3=");
    EXPECT_NE(Row(9).find("║ Dn ║  " + Tape_Text(5, " ").substr(0, 18) + " ║ ║"), std::string::npos) << t->vt.text();
    EXPECT_NE(Row(4).find(Tape_Text(2, " +")), std::string::npos) << t->vt.text();
    EXPECT_NE(Row(5).find(Tape_Text(3, " =")), std::string::npos) << t->vt.text();
    Keys("\x1b");
    for (int row = 0; row < 24; ++row) EXPECT_EQ(Row(row), menu[static_cast<std::size_t>(row)]) << "row " << row + 1;
}

// Keys typed during a key's flash keep their identity: "5", then Esc 5 ms
// later and "7" 40 ms after the Esc (both while "5" flashes for 50 ms), are
// three keys, and the Esc closes the calculator. Read together after the
// flash they were once Alt+7, and the calculator stayed open.
TEST_F(CalculatorTerminalTest, EscTypedDuringAFlashClosesTheCalculator) {
    Start({});
    ASSERT_TRUE(Open_Calculator()) << t->vt.text();
    t->read_until_quiet(200);
    t->send("5");
    t->settle(5);
    t->send("\x1b");
    t->settle(40);
    t->send("7");
    ASSERT_TRUE(Closes()) << t->vt.text();
    EXPECT_TRUE(Shows("<F2> Calc")) << t->vt.text();
    t->send("\x1b");
    ASSERT_TRUE(t->wait_exit(10000)) << t->screen();
    EXPECT_EQ(t->status(), 0);
}

// An arrow whose bytes come 40 ms apart (a slow link) is an arrow when
// ESCDELAY allows for it: the calculator stays open.
TEST_F(CalculatorTerminalTest, ASlowArrowIsAnArrowWithinEscdelay) {
    Start({"ESCDELAY=200"});
    ASSERT_TRUE(Open_Calculator()) << t->vt.text();
    Send_Split_Arrow("[A", 40);
    t->read_until_quiet(400);
    EXPECT_TRUE(Shows("Esc - Exit")) << t->vt.text();
    Leave_Normally();
}

// Without ESCDELAY, the Esc of an arrow 100 ms late is taken alone (the
// calculator closes) but the rest is dropped, never typed; the deadline
// then covers such a gap, so the next slow arrow is an arrow.
TEST_F(CalculatorTerminalTest, ASlowArrowsRestIsDroppedAndTheNextIsAnArrow) {
    Start({});
    ASSERT_TRUE(Open_Calculator()) << t->vt.text();
    Send_Split_Arrow("[A", 100);
    ASSERT_TRUE(Closes()) << t->vt.text();
    ASSERT_TRUE(Open_Calculator()) << t->vt.text();
    Send_Split_Arrow("[B", 40);
    t->read_until_quiet(400);
    EXPECT_TRUE(Shows("Esc - Exit")) << t->vt.text();
    Leave_Normally();
}

// The date as date mode writes it and the calendar's title, for a number
// of days from today, by the C library's local calendar.
struct Shown_Date {
    std::string text, title;
    int day;
};
Shown_Date Date_From_Today(int days) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    tm.tm_mday += days;
    tm.tm_hour = 12;
    std::mktime(&tm);
    char text[32], title[48];
    std::strftime(text, sizeof text, "%m/%d/%y", &tm);
    std::strftime(title, sizeof title, "%B, %Y", &tm);
    return {text, title, tm.tm_mday};
}

// X in a real zorbel: the calendar of today, a step to tomorrow, a + prompt
// answered with the cursor shown, and Esc back to the tape as it was.
TEST_F(CalculatorTerminalTest, DateModeWalksAddsAndGoesBack) {
    Start({});
    ASSERT_TRUE(Open_Calculator()) << t->vt.text();
    Keys("2+3=");
    std::vector<std::string> numeric;
    for (int row = 0; row < 22; ++row) numeric.push_back(Row(row));
    const Shown_Date today = Date_From_Today(0), tomorrow = Date_From_Today(1), later = Date_From_Today(11);

    t->send("x");
    ASSERT_TRUE(Wait_For("Numeric Mode")) << t->vt.text();
    Keys("");
    // The calendar stands over the tape, from column 56 (cell 55).
    EXPECT_EQ(Row(0).find(today.title), Row(0).find("┌") + 3) << t->vt.text();
    EXPECT_NE(Row(11).find("←, →   Change Date"), std::string::npos) << t->vt.text();
    EXPECT_FALSE(t->vt.cursor_visible()) << "hidden while date mode waits";

    Keys("\x1bOC");
    EXPECT_NE(Row(0).find(tomorrow.title), std::string::npos) << t->vt.text();
    // Tomorrow's day is the one blinking pair of cells.
    int highlighted = 0;
    std::string day_shown;
    for (int row = 2; row < 8; ++row)
        for (int column = 55; column < 76; ++column)
            if (t->vt.cell(column, row).blink) {
                ++highlighted;
                if (t->vt.cell(column, row).ch) day_shown += utf8_of(t->vt.cell(column, row).ch);
            }
    EXPECT_EQ(highlighted, 2) << t->vt.text();
    EXPECT_EQ(day_shown, std::to_string(tomorrow.day));

    Keys("+");
    EXPECT_NE(Row(9).find("║       Date: " + tomorrow.text + "║"), std::string::npos) << t->vt.text();
    EXPECT_TRUE(t->vt.cursor_visible()) << "shown while a prompt is answered";
    int column = 0, row = 0;
    t->vt.cursor(column, row);
    EXPECT_EQ(column, 49 + 19);
    EXPECT_EQ(row, 9);
    Keys("\r");
    EXPECT_NE(Row(9).find("        + Days:     ║"), std::string::npos) << t->vt.text();
    Keys("10\r");
    EXPECT_NE(Row(0).find(later.title), std::string::npos) << t->vt.text();
    EXPECT_FALSE(t->vt.cursor_visible());

    Keys("\x1b");
    ASSERT_TRUE(Wait_For("Esc - Exit")) << t->vt.text();
    Keys("");
    for (int r = 0; r < 22; ++r) EXPECT_EQ(t->vt.row_text(r), numeric[static_cast<std::size_t>(r)]) << "row " << r + 1;
    EXPECT_FALSE(t->vt.cursor_visible());
    Keys("*2=");
    EXPECT_NE(Row(9).find(Tape_Text(10, " ").substr(0, 18)), std::string::npos) << "numeric mode went on\n" << t->vt.text();
}

// lp that refuses the job (answered with Ignore error at the printer
// prompt), and no lp at all: the reason on the message line, a key, and the
// calculator goes on.
TEST_F(CalculatorTerminalTest, PrintFailuresAreShown) {
    struct Case {
        std::string lp_script, message;
    };
    const Case cases[] = {
        {"#!/bin/sh\n/bin/cat > /dev/null\necho 'lp: Error - The printer or class does not exist.' >&2\nexit 1\n",
         "lp: Error - The printer or class does not exist."},
        {"", "Failed to Open Output DEVICE LPT1, No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Restart({"PATH=" + Stand_In("lp", c.lp_script).string()});
        ASSERT_TRUE(Open_Calculator()) << t->vt.text();
        Keys("7+p");
        if (!c.lp_script.empty()) {
            ASSERT_TRUE(Wait_For("Printer off-line:")) << t->vt.text();
            Keys("i\r");
        }
        EXPECT_NE(Row(24).find(c.message), std::string::npos) << t->vt.text();
        Keys(" ");
        EXPECT_EQ(Row(24).find(c.message), std::string::npos) << "cleared after the key\n" << t->vt.text();
        Keys("1=");
        EXPECT_NE(Row(9).find(Tape_Text(8, " ").substr(0, 18)), std::string::npos) << "the calculator went on\n"
                                                                                   << t->vt.text();
    }
}

// The critical-error prompt for a printer that fails: a device that takes
// nothing, and an lp that refuses every job. Stop Print drops the job
// silently, the calculator goes on, and the program ends normally: no
// death by SIGPIPE or SIGXFSZ.
TEST_F(CalculatorTerminalTest, StopPrintOnAFailingPrinter) {
    struct Case {
        std::string name, setting, lp_script;
        bool no_file_growth = false;
    };
    const Case cases[] = {
        {"/dev/full", "ZORBEL_PRINTER=/dev/full", ""},
        {"lp that exits 1", "", "#!/bin/sh\necho 'lp: Error - The printer is not responding.' >&2\nexit 1\n"},
        {"lp that reads the job and exits 1", "", "#!/bin/sh\ncat >/dev/null\nexit 1\n"},
        {"a file past the size limit", "ZORBEL_PRINTER=" + (work / "tape.txt").string(), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        no_file_growth = c.no_file_growth;
        std::vector<std::string> env = {"PATH=" + Stand_In("lp", c.lp_script).string() + ":/usr/bin:/bin"};
        if (!c.setting.empty()) env.push_back(c.setting);
        Restart(env);
        ASSERT_TRUE(Open_Calculator()) << t->vt.text();
        Keys("2+3=p");
        ASSERT_TRUE(Wait_For("Printer off-line:")) << t->vt.text();
        Keys("");
        EXPECT_EQ(Row(24).substr(0, 17), "Printer off-line:") << t->vt.text();
        EXPECT_EQ(Row(24).substr(38), "Try again" + std::string(6, ' ') + "Stop Print" + std::string(5, ' ') + "Ignore error")
            << t->vt.text();
        Keys("s\r");
        EXPECT_TRUE(Quiet_Message_Line()) << "dropped silently\n" << t->vt.text();
        Keys("+1=");
        EXPECT_NE(Row(9).find(Tape_Text(6, " ").substr(0, 18)), std::string::npos) << "the calculator went on\n"
                                                                                   << t->vt.text();
        Leave_Normally();
    }
}

// A left press and release at a 1-based cell, as an SGR report.
std::string Click_At(int column, int row) {
    const std::string at = std::to_string(column) + ";" + std::to_string(row);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

// Two clicks on the bottom row while a stalled job shows "Now printing",
// where Try again comes, were made before the prompt was drawn: they do not
// answer it. Two clicks on Stop Print once it shows do, even while it beeps.
TEST_F(CalculatorTerminalTest, ClicksMadeBeforeThePrinterPromptDoNotAnswerIt) {
    const std::string starts = (work / "starts").string();
    folder.write("print.sh", "#!/bin/sh\necho started >> '" + starts + "'\nexec sleep 60\n");
    ASSERT_EQ(::chmod((work / "print.sh").c_str(), 0755), 0);
    Start({"ZORBEL_PRINTER=./print.sh"});
    ASSERT_TRUE(Open_Calculator()) << t->vt.text();
    t->send("2+3=p");
    ASSERT_TRUE(Wait_For("Now printing the calculator's tape")) << t->screen();
    const std::string try_again = Click_At(39, 25);
    t->send(try_again + try_again);
    ASSERT_TRUE(Wait_For("Printer off-line:", 15000)) << t->screen();
    t->settle(1500);
    EXPECT_EQ(Row(24).substr(0, 17), "Printer off-line:") << "the clicks answered it\n" << t->screen();
    const std::string stop_print = Click_At(54, 25);
    t->send(stop_print + stop_print);
    t->read_until_quiet(300);
    EXPECT_TRUE(Quiet_Message_Line()) << "Stop Print, clicked\n" << t->screen();
    EXPECT_EQ(file_bytes(work / "starts"), "started\n") << "one job, not tried again";
    // Clicked at once, while it beeps.
    t->send("p");
    ASSERT_TRUE(Wait_For("Printer off-line:", 15000)) << t->screen();
    t->send(stop_print + stop_print);
    t->read_until_quiet(1000);
    EXPECT_TRUE(Quiet_Message_Line()) << "Stop Print, clicked during the beeps\n" << t->screen();
    Leave_Normally();
}

// Try again with an lp that refuses the first job and takes the next: the
// whole job is printed, once.
TEST_F(CalculatorTerminalTest, TryAgainPrintsTheWholeJobOnce) {
    const std::string refused = (work / "refused").string(), out = (work / "out").string();
    const fs::path bin = Stand_In("lp", "#!/bin/sh\n"
                                        "if [ ! -e '" + refused + "' ]; then\n"
                                        "  : > '" + refused + "'\n"
                                        "  echo 'lp: Error - The printer is not responding.' >&2\n"
                                        "  exit 1\n"
                                        "fi\n"
                                        "cat >> '" + out + "'\n");
    Start({"PATH=" + bin.string() + ":/usr/bin:/bin"});
    ASSERT_TRUE(Open_Calculator()) << t->vt.text();
    Keys("2+3=p");
    ASSERT_TRUE(Wait_For("Printer off-line:")) << t->vt.text();
    Keys("\r");
    EXPECT_TRUE(fs::exists(work / "refused"));
    EXPECT_EQ(file_bytes(work / "out"), Job_Of_Two_And_Three());
    EXPECT_TRUE(Quiet_Message_Line()) << t->vt.text();
    Leave_Normally();
}

// ZORBEL_PRINTER: a file is appended to, one job after another (made when
// it is new); a command with arguments is run without a shell; a setting
// that cannot be opened says so, and nothing else is tried.
TEST_F(CalculatorTerminalTest, ThePrinterSetting) {
    Stand_In("printto", "#!/bin/sh\n[ \"$2\" = '-x' ] && cat >> \"$1\"\n");
    const fs::path bin = Stand_In("lp", "#!/bin/sh\ncat >> '" + (work / "lp-out").string() + "'\n");
    const std::string job = Job_Of_Two_And_Three();
    struct Case {
        std::string setting;
        fs::path out;
        std::string message;
    };
    const Case cases[] = {
        {"ZORBEL_PRINTER=" + (work / "tape.txt").string(), work / "tape.txt", ""},
        {"ZORBEL_PRINTER=printto " + (work / "by-command").string() + " -x", work / "by-command", ""},
        {"ZORBEL_PRINTER=", work / "lp-out", ""},
        {"ZORBEL_PRINTER=" + (work / "no-folder" / "tape.txt").string(), "",
         "Failed to Open Output DEVICE LPT1, No such file or directory"},
        {"ZORBEL_PRINTER=no-such-program -P office", "", "Failed to Open Output DEVICE LPT1, No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Restart({"PATH=" + bin.string() + ":/usr/bin:/bin", c.setting});
        ASSERT_TRUE(Open_Calculator()) << t->vt.text();
        Keys("2+3=p");
        if (!c.message.empty()) {
            EXPECT_NE(Row(24).find(c.message), std::string::npos) << t->vt.text();
            EXPECT_FALSE(fs::exists(work / "lp-out")) << "only the setting is tried";
            continue;
        }
        Keys("p");
        EXPECT_EQ(file_bytes(c.out), job + job) << "two jobs, one after the other";
        EXPECT_TRUE(Quiet_Message_Line()) << t->vt.text();
        fs::remove(c.out);
    }
}

// A printer file in a sticky folder anyone may write (as /tmp): a link
// planted there by another user is never followed, nor is a dangling one
// made into a file; the user's own link is. The test runs as root and
// makes nobody's (65534) links.
TEST_F(CalculatorTerminalTest, APlantedPrinterLinkInAStickyFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make links of another user's";
    const fs::path shared = work / "shared", target = work / "kept.txt", dangling = work / "made.txt";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string kept = "kept\n", refused = "Failed to Open Output DEVICE LPT1, Permission denied";
    struct Case {
        std::string name;
        uid_t link_owner;
        fs::path link_to;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link", 65534, target, false},
        {"another user's dangling link", 65534, dangling, false},
        {"the user's own link", 0, target, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(target, std::ios::trunc) << kept;
        const fs::path link = shared / "tape.txt";
        fs::remove(link);
        ASSERT_EQ(::symlink(c.link_to.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.link_owner, 0), 0);
        Restart({"ZORBEL_PRINTER=" + link.string()});
        ASSERT_TRUE(Open_Calculator()) << t->vt.text();
        Keys("2+3=p");
        if (c.followed) {
            for (int i = 0; i < 100 && file_bytes(target).size() < kept.size() + 1; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Keys("");
            EXPECT_EQ(file_bytes(target), kept + Job_Of_Two_And_Three());
            EXPECT_TRUE(Quiet_Message_Line()) << t->vt.text();
        } else {
            ASSERT_TRUE(Wait_For(refused)) << t->vt.text();
            EXPECT_EQ(file_bytes(target), kept) << "nothing written through the link";
            EXPECT_FALSE(fs::exists(dangling)) << "nothing made where it points";
            Keys(" ");
        }
        Leave_Normally();
    }
}

// ---- A private print spooler ---------------------------------------------------

// A free TCP port on 127.0.0.1.
int Free_Port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Output and status of a command run through the shell.
std::string Command(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        status = -1;
        return "popen failed";
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    status = ::pclose(pipe);
    return out;
}

// cupsd in a folder of its own, listening on 127.0.0.1 and a socket there,
// with one raw queue "tape" whose backend appends each job to DIR/out.
class Private_Spooler {
public:
    ~Private_Spooler() { Stop(); }

    // Empty when it runs, else why not.
    std::string Start(const fs::path& folder) {
        dir = folder;
        const char* cupsd = "/usr/sbin/cupsd";
        if (::geteuid() != 0) return "the private cupsd needs root (its backend runs as root)";
        if (::access(cupsd, X_OK) != 0) return "cupsd is not installed (tools/install-deps installs cups-daemon)";
        port = Free_Port();
        if (port < 0) return "no free port on 127.0.0.1";
        for (const char* sub : {"spool", "cache", "state", "tmp", "log", "bin/backend"}) fs::create_directories(dir / sub);
        for (const auto& entry : fs::directory_iterator("/usr/lib/cups"))
            if (entry.path().filename() != "backend") fs::create_directory_symlink(entry.path(), dir / "bin" / entry.path().filename());
        const fs::path backend = dir / "bin/backend/capture";
        std::ofstream(backend) << "#!/bin/sh\n"
                                  "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                                  "out=\"${DEVICE_URI#capture:}\"\n"
                                  "if [ $# -ge 6 ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n";
        ::chmod(backend.c_str(), 0700);   // so that cupsd runs it as root
        std::ofstream(dir / "cupsd.conf") << "Listen 127.0.0.1:" << port << "\nListen " << (dir / "cups.sock").string()
                                          << "\nLogLevel warn\nDefaultAuthType None\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n";
        std::ofstream(dir / "cups-files.conf") << "ServerRoot " << dir.string() << "\nRequestRoot " << (dir / "spool").string()
                                               << "\nCacheDir " << (dir / "cache").string() << "\nStateDir "
                                               << (dir / "state").string() << "\nTempDir " << (dir / "tmp").string()
                                               << "\nAccessLog " << (dir / "log/access_log").string() << "\nErrorLog "
                                               << (dir / "log/error_log").string() << "\nPageLog "
                                               << (dir / "log/page_log").string() << "\nServerBin "
                                               << (dir / "bin").string() << "\n";
        const std::string conf = (dir / "cupsd.conf").string(), files = (dir / "cups-files.conf").string();
        const std::string log = (dir / "log/cupsd.out").string();
        char* argv[] = {const_cast<char*>(cupsd), const_cast<char*>("-f"), const_cast<char*>("-c"),
                        const_cast<char*>(conf.c_str()), const_cast<char*>("-s"), const_cast<char*>(files.c_str()),
                        nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int rc = posix_spawn(&pid, cupsd, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            pid = -1;
            return std::string("cupsd could not be started: ") + std::strerror(rc);
        }
        // Up when lpadmin can add the queue.
        std::string said;
        for (int tries = 0; tries < 100; ++tries) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return "cupsd ended at once: " + file_bytes(dir / "log/cupsd.out") + file_bytes(dir / "log/error_log");
            }
            said = Command("CUPS_SERVER=" + Server() + " lpadmin -p tape -E -v capture:" + (dir / "out").string() +
                               " -m raw",
                           status);
            if (status == 0) return {};   // "raw queues are deprecated" is expected
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return "cupsd did not take the queue within 10 s: " + said + file_bytes(dir / "log/error_log");
    }

    void Stop() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        pid = -1;
    }

    // A scheduler that hangs: stopped, or going on again.
    void Hang(bool hang) {
        if (pid > 0) ::kill(pid, hang ? SIGSTOP : SIGCONT);
    }

    std::string Server() const { return "127.0.0.1:" + std::to_string(port); }
    fs::path Out() const { return dir / "out"; }
    std::string Log() const { return file_bytes(dir / "log/error_log"); }

private:
    fs::path dir;
    int port = -1;
    pid_t pid = -1;
};

// P in a real zorbel, through lp and a real scheduler, to the exact bytes.
TEST_F(CalculatorTerminalTest, PrintsThroughARealSpooler) {
    Private_Spooler spooler;
    const std::string failure = spooler.Start(work / "cups");
    ASSERT_EQ(failure, "") << "the real-spooler test cannot run";
    Start({"CUPS_SERVER=" + spooler.Server(), "LPDEST=tape"});
    ASSERT_TRUE(Open_Calculator()) << t->vt.text();
    Keys("2+3=p");
    const std::string expected = Job_Of_Two_And_Three();
    for (int i = 0; i < 150 && file_bytes(spooler.Out()).size() < expected.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(file_bytes(spooler.Out()), expected) << spooler.Log();
    EXPECT_EQ(Row(24).find("lp"), std::string::npos) << "no failure shown\n" << t->vt.text();
    Keys("\x1b\x1b");
    spooler.Stop();
}

// A quit while lp waits on a scheduler that hangs ends zorbel at once
// (status 0), lp and all it started with it; nothing is printed when the
// scheduler goes on.
TEST_F(CalculatorTerminalTest, AQuitWhileTheSpoolerHangsEndsAtOnce) {
    Private_Spooler spooler;
    const std::string failure = spooler.Start(work / "cups");
    ASSERT_EQ(failure, "") << "the real-spooler test cannot run";
    spooler.Hang(true);
    Start({"CUPS_SERVER=" + spooler.Server(), "LPDEST=tape"});
    ASSERT_TRUE(Open_Calculator()) << t->vt.text();
    t->send("2+3=p");
    ASSERT_TRUE(Wait_For("Now printing the calculator's tape")) << t->screen();
    t->settle(1000);
    const std::int64_t sent = pty::now_us();
    ::kill(t->process.pid, SIGTERM);
    ASSERT_TRUE(t->wait_exit(5000)) << t->screen();
    EXPECT_LT(pty::now_us() - sent, 1000000) << "ended at once";
    EXPECT_TRUE(WIFEXITED(t->process.wait_status)) << "ended by signal " << WTERMSIG(t->process.wait_status);
    EXPECT_EQ(t->status(), 0);
    EXPECT_EQ(Processes_Left_In(work), std::vector<pid_t>{}) << "lp is gone";
    Kill_Processes_In(work);
    spooler.Hang(false);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(file_bytes(spooler.Out()), "") << "nothing printed\n" << spooler.Log();
    spooler.Stop();
}

}  // namespace
