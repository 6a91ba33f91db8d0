// huepatch where users meet it: on a pseudo-terminal that is its
// controlling terminal, read back through libvterm; then zorbel in the
// colours it wrote.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "pc/scripted/run_files.h"
#include "tests/terminal/zorbel_fixture.h"

namespace {

namespace fs = std::filesystem;

// The byte sequences an xterm-style terminal sends for these keys. Esc is also the first byte of
// the other three, so a test that means the key alone sends it last and waits before sending more.
const std::string Down = "\x1b[B", F1 = "\x1bOP", PgDn = "\x1b[6~", Esc = "\x1b";

// Fills in the program and its arguments and leaves the other fields at their defaults. Tests that
// need another size, TERM or wrapper change the returned copy before they start the terminal.
ZorbelOptions Huepatch(std::vector<std::string> arguments) {
    return {.arguments = std::move(arguments), .program = HUEPATCH_PATH};
}

// Read from the source tree, not from the test's folder, so it still gives the original bytes
// after huepatch has changed its own copy.
std::string Example_Vid() {
    return pc::scripted::file_bytes(fs::path(ZORBEL_SOURCE_DIR) / "examples" / "ZORBEL.VID");
}

// The characters of count cells from (column, row).
std::u32string Cells(const ZorbelTerminal& t, int column, int row, int count) {
    std::u32string out;
    for (int i = 0; i < count; ++i) out += t.cell(column + i, row).ch;
    return out;
}

// The background palette index of the cell where zorbel shows "Lotus".
int Menu_Background(const WorkFolder& folder) {
    // No program is named, so the fixture's default runs, in the same folder whose ZORBEL.VID
    // huepatch edits. The checks here are EXPECT because gtest's ASSERT needs a function that
    // returns void.
    ZorbelTerminal t(folder, {.arguments = {"example.mnu"}});
    EXPECT_TRUE(t.wait_text("Lotus 1-2-3")) << t.screen();
    int found = -1;
    // Rows and columns count from 1. A five-cell window starting at column 76 ends at column 80,
    // the last one. Both loops stop at the first match; with no match the result stays -1, which
    // equals no colour the callers expect.
    for (int row = 1; row <= 25 && found < 0; ++row)
        for (int column = 1; column <= 76 && found < 0; ++column)
            if (Cells(t, column, row, 5) == U"Lotus") found = t.cell(column, row).bg;
    t.send(Esc);
    // The run has ended before the caller goes on, so the callers never have zorbel and huepatch
    // open on the folder together.
    EXPECT_TRUE(t.wait_exit()) << t.screen();
    return found;
}

// Counts what is really in the folder, so a temporary file under any name shows up. A fresh
// WorkFolder holds two entries, the number most callers pass; directory_iterator leaves out "."
// and "..".
bool Only_Entries(const WorkFolder& folder, std::size_t count) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator())) == count;
}

// Follows one colour all the way round: zorbel shows it, huepatch changes and saves it, the file
// is compared byte for byte, and a second zorbel run shows the new colour.
TEST(HuepatchTerminal, EditsOneColourAndZorbelThenShowsIt) {
    WorkFolder folder;
    // A fresh folder has no help file, and F1 below needs one to page through.
    fs::copy_file(fs::path(ZORBEL_SOURCE_DIR) / "examples" / "HUEPATCH.HLP", folder.path() / "HUEPATCH.HLP");
    const int before = Menu_Background(folder);
    // Terminals number blue 4, while a PC colour attribute numbers it 1. Green is 2 in both, which
    // is why the last check of this test expects 2.
    EXPECT_EQ(before, 4) << "the example's blue, as a terminal numbers it";

    ZorbelTerminal t(folder, Huepatch({"ZORBEL.VID"}));
    ASSERT_TRUE(t.wait_text("Editing video file ZORBEL.VID")) << t.screen();
    t.send(F1);
    ASSERT_TRUE(t.wait_text("HUEPATCH edits the colours of ZORBEL")) << t.screen();
    EXPECT_NE(t.row(1).find(" Using HUEPATCH "), std::string::npos) << t.screen();
    t.send(PgDn);
    ASSERT_TRUE(t.wait_text("Page 2 of 4")) << t.screen();
    // Here Esc closes the help and returns to the editor; the same key in the editor, further
    // down, leads to the snow question instead.
    t.send(Esc);
    ASSERT_TRUE(t.wait_text("<F1>   - HELP")) << t.screen();
    // Blue's background one step up: green.
    t.send(Down + Down + Down + Down + "+");
    // The edited colour shown as two hex digits: 20 is background 2, green, in the high digit and
    // foreground 0 in the low one. Waiting for it proves the keys were taken before Esc is sent.
    ASSERT_TRUE(t.wait_for([&] { return Cells(t, 4, 24, 2) == U"20"; })) << t.screen();
    t.send(Esc);
    ASSERT_TRUE(t.wait_text("Snow Checking (Y - On, N - Off) : N")) << t.screen();
    t.send("y\r");
    ASSERT_TRUE(t.wait_exit()) << t.screen();
    EXPECT_EQ(t.status(), 0);
    // A blank screen gives nothing but spaces, bars and newlines here, so any other character is
    // text left behind.
    EXPECT_EQ(t.screen().find_first_not_of(" |\n"), std::string::npos) << "cleared\n" << t.screen();
    EXPECT_TRUE(t.vt.cursor_visible());
    expect_modes_restored(t.process);

    std::string expected = Example_Vid();
    // Must stop the test on a mismatch, since the next lines write by index and 13 is the last
    // valid one in 14 bytes.
    ASSERT_EQ(expected.size(), 14u);
    expected[4] = '\x20';
    // The "y" given to the snow question, stored in the last byte. Comparing the whole string also
    // catches a change to a byte nobody edited.
    expected[13] = '\x01';
    EXPECT_EQ(folder.read("ZORBEL.VID"), expected);
    EXPECT_EQ(Menu_Background(folder), 2) << "green, as a terminal numbers it";
}

// Keys typed while the program pauses keep their identity: Esc, then Enter
// 150 ms later, both during the one-second notice, are two keys (not
// Alt+Enter, as they were when both were read after the pause): Esc leaves
// the editor and Enter answers the snow question, which writes the file.
TEST(HuepatchTerminal, EscAndEnterTypedDuringTheNoticeBothAct) {
    WorkFolder folder;
    ZorbelTerminal t(folder, Huepatch({"NEW.VID"}));
    ASSERT_TRUE(t.wait_text("Could not find NEW.VID")) << t.screen();
    t.send(Esc);
    // Longer than the 25 ms within which a byte after Esc joins it by default, yet short enough to
    // stay inside the one-second notice.
    t.settle(150);
    t.send("\r");
    ASSERT_TRUE(t.wait_exit(5000)) << t.screen();
    EXPECT_EQ(t.status(), 0);
    // The file did not exist before, so its full 14 bytes show that both keys did their work.
    EXPECT_EQ(folder.read("NEW.VID").size(), 14u);
    expect_modes_restored(t.process);
}

TEST(HuepatchTerminal, WrongArgumentCountPrintsPlainlyAnywhere) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string term;
        int columns, rows;
    };
    const Case cases[] = {
        {"no argument, no TERM", {}, "", 80, 25},
        {"two arguments, no TERM", {"A.VID", "B.VID"}, "", 80, 25},
        {"no argument, a tiny xterm", {}, "xterm-256color", 20, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        ZorbelOptions o = Huepatch(c.arguments);
        // An empty string stands for no TERM at all.
        o.term = c.term;
        o.columns = c.columns;
        o.rows = c.rows;
        ZorbelTerminal t(folder, o);
        ASSERT_TRUE(t.wait_exit()) << t.screen();
        EXPECT_EQ(t.status(), 2);
        // Compares everything the program sent, so a single escape sequence before or after the
        // message would fail, even where TERM names a capable terminal.
        EXPECT_EQ(t.process.output, "\r\nMissing video file specification\r\n");
        EXPECT_FALSE(folder.exists("A.VID"));
        expect_modes_restored(t.process);
    }
}

TEST(HuepatchTerminal, EscOnTheSizeNoticeWritesNothing) {
    // One name exists and the other does not: leaving must neither rewrite the first nor create
    // the second.
    for (const std::string name : {"ZORBEL.VID", "NEW.VID"}) {
        SCOPED_TRACE(name);
        WorkFolder folder;
        ZorbelOptions o = Huepatch({name});
        o.rows = 23;   // 24 rows show the screen
        ZorbelTerminal t(folder, o);
        ASSERT_TRUE(t.wait_text("Esc to leave.")) << t.screen();
        t.send(Esc);
        ASSERT_TRUE(t.wait_exit(3000)) << t.screen();
        EXPECT_EQ(t.status(), 0);
        EXPECT_EQ(folder.read("ZORBEL.VID"), Example_Vid());
        EXPECT_FALSE(folder.exists("NEW.VID"));
        EXPECT_TRUE(Only_Entries(folder, 2));
        EXPECT_TRUE(t.vt.cursor_visible());
        expect_modes_restored(t.process);
    }
}

TEST(HuepatchTerminal, AQuitSignalEndsWithoutWritingTheFile) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        WorkFolder folder;
        ZorbelTerminal t(folder, Huepatch({"ZORBEL.VID"}));
        ASSERT_TRUE(t.wait_text("Editing video file ZORBEL.VID")) << t.screen();
        t.send("+");
        // The star on row 23 appears once there is an unsaved change. Without this wait the signal
        // could arrive before the edit, and an unchanged file would prove nothing.
        ASSERT_TRUE(t.wait_for([&] { return t.row(23).find('*') != std::string::npos; })) << t.screen();
        ::kill(t.process.pid, signal);
        ASSERT_TRUE(t.wait_exit(3000)) << t.screen();
        EXPECT_EQ(t.status(), 0);
        EXPECT_EQ(folder.read("ZORBEL.VID"), Example_Vid());
        EXPECT_TRUE(Only_Entries(folder, 2));
        EXPECT_TRUE(t.vt.cursor_visible());
        expect_modes_restored(t.process);
    }
}

TEST(HuepatchTerminal, ALinkAtTheNameIsRefusedWithTheSiren) {
    WorkFolder folder;
    // The target is relative and resolves beside the link, so the name opens and reads normally;
    // the refusal comes at the save.
    ASSERT_EQ(::symlink("ZORBEL.VID", (folder.path() / "LINK.VID").c_str()), 0);
    ZorbelTerminal t(folder, Huepatch({"LINK.VID"}));
    ASSERT_TRUE(t.wait_text("Editing video file LINK.VID")) << t.screen();
    t.send("+" + Esc);
    ASSERT_TRUE(t.wait_text("Snow Checking")) << t.screen();
    t.send("\r");
    ASSERT_TRUE(t.wait_text("Could not create Video File.")) << t.screen();
    ASSERT_TRUE(t.wait_exit(15000)) << t.screen();
    EXPECT_EQ(t.status(), 0);
    EXPECT_EQ(t.count_output("\a"), 1u) << "the siren rings the bell once";
    EXPECT_NE(t.row(25).find("Could not create Video File."), std::string::npos) << t.screen();
    // Still a link: the save did not put a regular file in its place. The next check shows it did
    // not write through the link either.
    EXPECT_TRUE(fs::is_symlink(folder.path() / "LINK.VID"));
    EXPECT_EQ(folder.read("ZORBEL.VID"), Example_Vid());
    // The two usual entries and the link, hence no temporary file.
    EXPECT_TRUE(Only_Entries(folder, 3));
    expect_modes_restored(t.process);
}

TEST(HuepatchTerminal, HelpFileBytesReachTheTerminalOnlyAsGlyphs) {
    WorkFolder folder;
    // Raw bytes that would clear the screen, turn the text red and ring the bell if they reached
    // the terminal as they are.
    folder.write("HUEPATCH.HLP", "esc \x1b[2J\x1b[31m bell \a end\r\n");
    ZorbelTerminal t(folder, Huepatch({"ZORBEL.VID"}));
    ASSERT_TRUE(t.wait_text("Editing video file ZORBEL.VID")) << t.screen();
    t.send(F1);
    ASSERT_TRUE(t.wait_text(" end")) << t.screen();
    EXPECT_EQ(Cells(t, 2, 2, 24), U"esc \u2190[2J\u2190[31m bell \u2022 end") << t.screen();
    EXPECT_EQ(t.count_output("\a"), 0u);
    t.send(Esc);
    ASSERT_TRUE(t.wait_text("<F1>   - HELP")) << t.screen();
    ::kill(t.process.pid, SIGTERM);
    ASSERT_TRUE(t.wait_exit(3000));
}

// huepatch on a read-only disk: a private tmpfs under `unshare -m` that
// holds the colour file and is then made read-only. Saving asks as every
// file service does. The shell shows the file's bytes after huepatch ends,
// since the mount ends with it.
TEST(HuepatchTerminal, AReadOnlyDiskAsks) {
    // The shell receives huepatch and its argument as $0 and $@. The copy comes before the
    // remount, which forbids writing, and the status is kept in s because the echo commands would
    // overwrite $?.
    const std::vector<std::string> on_a_read_only_disk = {
        "/usr/bin/unshare", "-m", "/bin/sh", "-c",
        "mount -t tmpfs tmpfs ro && cp ZORBEL.VID ro/ && mount -o remount,ro ro && cd ro && \"$0\" \"$@\"; "
        "s=$?; echo \"LEFT:[$(ls -A | tr '\\n' ,)]\"; echo \"BYTES:[$(od -An -v -tx1 ZORBEL.VID | tr -d ' \\n')]\"; "
        "exit $s"};
    // Twelve beeps a prompt; each rings the bell once.
    constexpr std::size_t Bells_A_Prompt = 12;
    std::string old_bytes, new_bytes;
    {
        const std::string vid = Example_Vid();
        std::string edited = vid;
        edited[0] = static_cast<char>(edited[0] + 1);   // "+" on Normal: its foreground one up
        // Two hex digits a byte, high half first, to match the od output with its blanks removed:
        // 14 bytes give 28 digits. The unsigned char keeps bytes from 80 up from becoming negative
        // indexes.
        for (unsigned char c : vid) old_bytes += "0123456789abcdef"[c >> 4], old_bytes += "0123456789abcdef"[c & 15];
        for (unsigned char c : edited) new_bytes += "0123456789abcdef"[c >> 4], new_bytes += "0123456789abcdef"[c & 15];
    }
    struct Case {
        std::string name;
        bool remount;            // made writable while the prompt waits
        std::vector<std::string> answers;   // one a prompt
        std::string message;     // on row 25 at the end; empty: none
        bool written;
    };
    const Case cases[] = {
        {"writable again, Try again: the 14 bytes written", true, {"\r"}, "", true},
        {"Try again still read-only asks again; then Exit to DOS", false, {"\r", "q\r"}, "", false},
        {"Exit to DOS: ends at once with 0", false, {"q\r"}, "", false},
        {"Ignore error: the save's own failure", false, {"c\r"}, "Could not create Video File.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        fs::create_directory(folder.path() / "ro");
        ZorbelOptions o = Huepatch({"ZORBEL.VID"});
        o.wrapper = on_a_read_only_disk;
        ZorbelTerminal t(folder, o);
        ASSERT_TRUE(t.wait_text("Editing video file ZORBEL.VID"))
            << "huepatch did not start on a private read-only tmpfs (needs unshare and mount, as root)\n"
            << t.process.output;
        t.send("+" + Esc);
        ASSERT_TRUE(t.wait_text("Snow Checking")) << t.screen();
        t.send("\r");
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            // Waits on the bell count because the text of an earlier prompt may still be on the
            // screen: the second prompt is there at 24 bells, not at 12.
            ASSERT_TRUE(t.wait_for([&] { return t.count_output("\a") >= (i + 1) * Bells_A_Prompt; }))
                << "prompt " << i + 1 << " never came\n" << t.screen();
            ASSERT_TRUE(t.wait_text("Diskette is write-protected:")) << t.screen();
            // The three choices take 9 + 6 + 11 + 4 + 12 = 42 characters, so from offset 38 they
            // run exactly to column 80.
            EXPECT_EQ(t.row(25).substr(38), "Try again" + std::string(6, ' ') + "Exit to DOS" + std::string(4, ' ') +
                                                "Ignore error")
                << t.screen();
            if (c.remount) {
                // The tmpfs exists only in the wrapper's mount namespace, so the remount has to
                // enter it by pid. It is done before the answer is sent, so that the retry finds
                // the disk writable.
                const std::string command = "/usr/bin/nsenter -t " + std::to_string(t.process.pid) +
                                            " -m mount -o remount,rw '" + (folder.path() / "ro").string() + "'";
                ASSERT_EQ(std::system(command.c_str()), 0) << command;
            }
            t.send(c.answers[i]);
        }
        ASSERT_TRUE(t.wait_exit(15000)) << t.screen();
        EXPECT_EQ(t.status(), 0);
        // For example 24 after two prompts, and 12 + 1 = 13 when the error is ignored and the save
        // itself then fails.
        EXPECT_EQ(t.count_output("\a"), c.answers.size() * Bells_A_Prompt + (c.message.empty() ? 0 : 1))
            << "no other prompt; the siren only for the save's own failure";
        if (!c.message.empty()) {
            EXPECT_NE(t.screen().find(c.message), std::string::npos) << t.screen();
        } else {
            EXPECT_EQ(t.screen().find("Could not create Video File."), std::string::npos) << t.screen();
        }
        EXPECT_NE(t.process.output.find("LEFT:[ZORBEL.VID,]"), std::string::npos) << "no temporary file\n"
                                                                               << t.process.output;
        EXPECT_NE(t.process.output.find("BYTES:[" + (c.written ? new_bytes : old_bytes) + "]"), std::string::npos)
            << t.process.output;
        expect_modes_restored(t.process);
    }
}

// A help file that is not a regular file is missing: F1 says so, and the
// editor goes on (a FIFO with no writer, or the terminal itself, would
// otherwise be waited on or read).
TEST(HuepatchTerminal, AHelpFileThatIsNotARegularFileIsMissing) {
    struct Case {
        std::string name;
        // Puts the false HUEPATCH.HLP into the folder before huepatch starts.
        std::function<void(const WorkFolder&)> plant;
    };
    const Case cases[] = {
        {"a FIFO with no writer",
         [](const WorkFolder& f) { ASSERT_EQ(::mkfifo((f.path() / "HUEPATCH.HLP").c_str(), 0644), 0); }},
        {"a link to a FIFO",
         [](const WorkFolder& f) {
             ASSERT_EQ(::mkfifo((f.path() / "pipe").c_str(), 0644), 0);
             ASSERT_EQ(::symlink("pipe", (f.path() / "HUEPATCH.HLP").c_str()), 0);
         }},
        {"a link to the terminal",
         [](const WorkFolder& f) { ASSERT_EQ(::symlink("/dev/tty", (f.path() / "HUEPATCH.HLP").c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkFolder folder;
        c.plant(folder);
        ZorbelTerminal t(folder, Huepatch({"ZORBEL.VID"}));
        ASSERT_TRUE(t.wait_text("Editing video file ZORBEL.VID")) << t.screen();
        t.send(F1);
        ASSERT_TRUE(t.wait_text("Error - (Help_File) could not find file HUEPATCH.HLP.")) << t.screen();
        // The longer limit leaves time for the alarm to finish before the editor's screen returns.
        ASSERT_TRUE(t.wait_text("<F1>   - HELP", 5000)) << "the editor back after the alarm\n" << t.screen();
        t.send("+" + Esc);
        ASSERT_TRUE(t.wait_text("Snow Checking")) << "keys are taken\n" << t.screen();
        t.send("\r");
        ASSERT_TRUE(t.wait_exit()) << t.screen();
        EXPECT_EQ(t.status(), 0);
        EXPECT_NE(folder.read("ZORBEL.VID"), Example_Vid()) << "the edit saved";
        expect_modes_restored(t.process);
    }
}

}  // namespace
