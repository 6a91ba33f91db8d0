// The help viewer: loading, paging, its messages, and the screen, cursor
// and Last_Key it gives back.
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "pc/scripted/temp_folder.h"
#include "screen/colours.h"
#include "screen/generation.h"
#include "screen/output.h"
#include "screen/timing.h"
#include "setup_fixture.h"

namespace {

using pc::scripted::attr_at;
using pc::scripted::char_at;
using pc::scripted::text_at;

// Runs Help_File on the scripted PC and checks what it shows and sounds, and that it gives back
// the screen, the cursor and Last_Key as it should. SetUp draws known text, View writes a file,
// queues keys and runs the viewer, and Screen takes the snapshots compared before and after. Keys
// are queued before the run, which ends when Help_File returns or when a key is wanted and none is
// left; exhausted() tells the two apart. Messages that are gone once the viewer returns are caught
// by a hook while it runs.
class HelpTest : public SetupTest {
protected:
    // The setup program's library on a colour screen with something drawn,
    // so that giving the screen back shows.
    void SetUp() override {
        SetupTest::SetUp();
        Start(pc::scripted::Options{}, Generation::Setup_Program);
        Put_Text(1, 1, 0x4E, "under the help");
        Put_Text(1, 25, 0x70, "message line");
        // A marker value: tests in which the viewer must not pass on a key expect to find 99 here
        // afterwards.
        Last_Key = 99;
    }

    // Help_File on a file of these bytes with these keys; a run that is
    // still waiting when the keys are gone ends there.
    static void View(std::string_view bytes, const std::vector<int>& keys) {
        Write_File("HELP.TXT", bytes);
        Push(keys);
        pc::scripted::run([] {
            Help_File("HELP.TXT", "Using HUEPATCH");
            return 0;
        });
    }

    // Numbered lines with CR LF ends, so the first line on the screen tells which page is showing.
    // A width above zero pads or cuts each line to that length, and a count of zero gives an empty
    // file.
    static std::string Lines(int count, int width = 0) {
        std::string text;
        for (int i = 1; i <= count; ++i) {
            std::string line = "Line " + std::to_string(i);
            if (width > 0) line.resize(static_cast<std::size_t>(width), '.');
            text += line + "\r\n";
        }
        return text;
    }

    // The characters of all 25 rows followed by the attributes of all 2000 cells, so that a
    // comparison also catches a screen given back in wrong colours.
    static std::string Screen() {
        std::string all;
        for (int row = 1; row <= 25; ++row) all += pc::scripted::row_bytes(row);
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) all += static_cast<char>(attr_at(column, row));
        return all;
    }
};

TEST_F(HelpTest, PagesOfTwentyLines) {
    struct Case {
        const char* name;
        int lines;
        std::vector<int> keys;
        const char* top;        // row 2 of the text area
        const char* message;    // row 25
        int beeps;              // low beeps so far
    };
    const int Dn = Key_PgDn, Up = Key_PgUp;
    const Case cases[] = {
        {"45: first page", 45, {}, "Line 1", "", 0},
        {"45: second page", 45, {Dn}, "Line 21", "", 0},
        {"45: third page", 45, {Dn, Dn}, "Line 41", "", 0},
        {"45: past the last", 45, {Dn, Dn, Dn}, "Line 41", "Last Page", 1},
        {"45: back one", 45, {Dn, Dn, Dn, Up}, "Line 21", "", 1},
        {"45: back two", 45, {Dn, Dn, Dn, Up, Up}, "Line 1", "", 1},
        {"45: before the first", 45, {Dn, Dn, Dn, Up, Up, Up}, "Line 1", "First Page", 2},
        {"45: another key clears the message", 45, {Up, 'x'}, "Line 1", "", 1},
        {"40: second page", 40, {Dn}, "Line 21", "", 0},
        {"40: past the last", 40, {Dn, Dn}, "Line 21", "Last Page", 1},
        {"20: PgDn", 20, {Dn}, "Line 1", "Last Page", 1},
        {"20: PgUp", 20, {Up}, "Line 1", "First Page", 1},
        {"7: PgDn", 7, {Dn}, "Line 1", "Last Page", 1},
        {"empty: PgDn", 0, {Dn}, "", "Last Page", 1},
        {"empty: PgUp", 0, {Up}, "", "First Page", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls SetUp once per test, so each case calls it again; otherwise the
        // beeps of earlier cases would be counted too.
        SetUp();
        View(Lines(c.lines), c.keys);
        ASSERT_TRUE(pc::scripted::exhausted());
        std::string top = text_at(2, 2, 78);
        // On an all-blank row the search returns npos, and npos + 1 wraps to 0, so the whole
        // string is erased; the empty-file cases rely on that.
        top.erase(top.find_last_not_of(' ') + 1);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(Message_Line(), c.message);
        // Twenty lines a page, none on the frame below them.
        if (c.lines >= 20 && std::string(c.top) == "Line 1") {
            // Text fills rows 2 to 21, so the twentieth line is the last one above the border.
            EXPECT_EQ(text_at(2, 21, 7), "Line 20");
        }
        EXPECT_EQ(char_at(1, 22), 0xC0);
        EXPECT_EQ(char_at(2, 22), 0xC4);
        EXPECT_EQ(Tones_At(100), c.beeps);
    }
}

TEST_F(HelpTest, TheWindowItsFooterAndTheTextColours) {
    View(Lines(3), {});
    // Single-line frame, Normal's foreground on Blue; the title in Reverse.
    EXPECT_EQ(char_at(1, 1), 0xDA);
    EXPECT_EQ(char_at(80, 22), 0xD9);
    EXPECT_EQ(attr_at(1, 1), (Colour_Set.Normal & 0x0F) | Colour_Set.Blue);
    // The padded title is 16 characters wide and centred on 80 columns: 1 + (80 - 16) / 2 = 33.
    EXPECT_EQ(text_at(33, 1, 16), " Using HUEPATCH ");
    EXPECT_EQ(attr_at(33, 1), Colour_Set.Reverse);
    EXPECT_EQ(text_at(1, 23, 80), "                      <PageUp> & <PageDown>, <Esc> to exit                      ");
    EXPECT_EQ(attr_at(1, 23), Colour_Set.VidHigh);
    // Text keeps VidHigh's foreground and blink bit but takes Blue as its background.
    EXPECT_EQ(attr_at(2, 2), (Colour_Set.VidHigh & 0x8F) | Colour_Set.Blue);
    EXPECT_EQ(attr_at(10, 5), Colour_Set.Blue);
    EXPECT_EQ(attr_at(40, 24), Colour_Set.Blue) << "the whole screen was cleared";
    EXPECT_EQ(pc::cursor_shape(), 0x2000) << "hidden while it shows";
}

TEST_F(HelpTest, LongLinesSplitAt79) {
    // The file covers a line longer than a row, which splits into 79 and 21, one of exactly 79,
    // whose CR LF is left over for the next read, and a last line that ends with the file.
    View(std::string(100, 'a') + "\r\n" + std::string(79, 'b') + "\r\nnext\r\nlast line without end", {});
    EXPECT_EQ(text_at(2, 2, 79), std::string(79, 'a'));
    EXPECT_EQ(text_at(2, 3, 22), std::string(21, 'a') + " ");
    EXPECT_EQ(text_at(2, 4, 79), std::string(79, 'b')) << "covering the frame at column 80";
    EXPECT_EQ(text_at(2, 5, 10), std::string(10, ' ')) << "its line end read as a line of its own";
    EXPECT_EQ(text_at(2, 6, 5), "next ");
    EXPECT_EQ(text_at(2, 7, 21), "last line without end");
}

TEST_F(HelpTest, EscGivesBackTheScreenTheCursorAndSetsLastKey) {
    const std::string before = Screen();
    const std::uint16_t shape = pc::cursor_shape();
    // PgDn comes first so that the screen has to be restored from a later page, not just from the
    // first.
    View(Lines(45), {Key_PgDn, Key_Esc});
    // Keys did not run out, so it was Esc that ended the viewer.
    EXPECT_FALSE(pc::scripted::exhausted());
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(pc::cursor_shape(), shape);
    EXPECT_EQ(Last_Key, Key_Esc);
}

TEST_F(HelpTest, AMissingFileSlidesInItsMessageWithTheAlarm) {
    const std::string before = Screen();
    std::vector<std::string> seen;
    pc::scripted::on_present([&] { seen.push_back(Message_Line()); });
    // This key is there to be left alone: keys_left() must still be 1 at the end.
    Push({Key_Esc});
    pc::scripted::run([] {
        Help_File("NOSUCH.HLP", "Using HUEPATCH");
        return 0;
    });
    ASSERT_FALSE(seen.empty());
    // Forty steps of the slide, then the alarm with the whole message.
    EXPECT_GE(seen.size(), 40u);
    EXPECT_EQ(seen.back(), "Error - (Help_File) could not find file NOSUCH.HLP.");
    std::vector<std::uint16_t> tones;
    for (const auto& tone : pc::scripted::tones()) tones.push_back(tone.divisor);
    // Two rounds of 1000 Hz and 500 Hz, then silence: the same sequence that Alarm_Tone(2) gives
    // in the timing tests.
    EXPECT_EQ(tones, (std::vector<std::uint16_t>{1193, 2386, 1193, 2386, 0}));
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(Last_Key, 99) << "no key was read";
    EXPECT_EQ(pc::scripted::keys_left(), 1u);
}

// The failure is seen: it stays on line 25 until a key (here one that comes
// ten seconds later), which is not passed on.
TEST_F(HelpTest, AFileOverTheCapGetsTheMemoryMessageUntilAKey) {
    const std::string before = Screen();
    std::vector<std::pair<std::int64_t, std::string>> seen;
    pc::scripted::on_present([&] { seen.emplace_back(pc::scripted::now_us(), Message_Line()); });
    // One byte over the cap is the smallest file that must be refused.
    Write_File("BIG.HLP", std::string(Help_File_Cap + 1, 'x'));
    const std::int64_t start = pc::scripted::now_us();
    // The idle time goes into the queue before Esc, so the message has to last ten virtual seconds
    // until the key arrives.
    pc::scripted::push_idle(10000);
    Push({Key_Esc});
    pc::scripted::run([] {
        Help_File("BIG.HLP", "Using HUEPATCH");
        return 0;
    });
    EXPECT_FALSE(pc::scripted::exhausted());
    // Together with the check above, this shows that exactly the one queued key was taken and no
    // further one was asked for.
    EXPECT_EQ(pc::scripted::keys_left(), 0u) << "the key that ends the message was read";
    ASSERT_FALSE(seen.empty());
    // Searching from the end finds the last screen presented at least 10,000,000 microseconds
    // after the start, when the wait for the key was over.
    const auto last_wait = std::find_if(seen.rbegin(), seen.rend(), [&](const auto& s) {
        return s.first - start >= 10000000;
    });
    ASSERT_NE(last_wait, seen.rend()) << "nothing waited for the key";
    EXPECT_EQ(last_wait->second, "Not enough memory to load file.");
    EXPECT_EQ(Tones_At(100), 1);
    EXPECT_EQ(Screen(), before);
    EXPECT_EQ(Last_Key, 99) << "the key is not passed on";
}

// A help file that is not a regular file is missing: never opened in a way
// that waits (a FIFO with no writer would wait for ever), never read.
TEST_F(HelpTest, WhatIsNotARegularFileIsMissing) {
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    // Each case would hang or never finish if the viewer simply opened and read the name. The
    // links show that the target counts, not the link itself.
    const Case cases[] = {
        {"a FIFO with no writer", [] { ASSERT_EQ(::mkfifo("HUEPATCH.HLP", 0644), 0); }},
        {"a link to a FIFO", [] {
             ASSERT_EQ(::mkfifo("pipe", 0644), 0);
             ASSERT_EQ(::symlink("pipe", "HUEPATCH.HLP"), 0);
         }},
        {"a link to a device", [] { ASSERT_EQ(::symlink("/dev/zero", "HUEPATCH.HLP"), 0); }},
        {"a folder", [] { ASSERT_EQ(::mkdir("HUEPATCH.HLP", 0755), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new setup for each case, because creating HUEPATCH.HLP fails if the name is already
        // taken in the folder.
        SetUp();
        c.plant();
        const std::string before = Screen();
        std::vector<std::string> seen;
        pc::scripted::on_present([&] { seen.push_back(Message_Line()); });
        pc::scripted::run([] {
            Help_File("HUEPATCH.HLP", "Using HUEPATCH");
            return 0;
        });
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), "Error - (Help_File) could not find file HUEPATCH.HLP.");
        EXPECT_EQ(Screen(), before);
        EXPECT_EQ(Last_Key, 99);
    }
}

// A missing help file in the current folder is looked for where it is
// installed, and so is one that is there but not a regular file.
TEST_F(HelpTest, AFifoHereFallsBackToTheInstalledFile) {
    const std::filesystem::path folder = pc::scripted::make_temp_folder("zorbel-help");
    // An empty path must stop the test here, before files are written to the folder and it is
    // removed.
    ASSERT_FALSE(folder.empty());
    // This is shared by all tests; SetUp points it back to a folder that does not exist, so the
    // change does not carry over.
    Help_Data_Folder = folder.string();
    Write_File((folder / "HUEPATCH.HLP").string(), "installed\r\n");
    ASSERT_EQ(::mkfifo("HUEPATCH.HLP", 0644), 0);
    pc::scripted::run([] {
        Help_File("HUEPATCH.HLP", "Using HUEPATCH");
        return 0;
    });
    // No keys were queued, so the run ended with the help still showing.
    EXPECT_EQ(text_at(2, 2, 9), "installed");
    std::filesystem::remove_all(folder);
}

TEST_F(HelpTest, TheCurrentFolderFirstThenTheDataFolder) {
    const std::filesystem::path folder = pc::scripted::make_temp_folder("zorbel-help");
    ASSERT_FALSE(folder.empty());
    Help_Data_Folder = folder.string();
    Write_File((folder / "HUEPATCH.HLP").string(), "installed\r\n");
    pc::scripted::run([] {
        Help_File("HUEPATCH.HLP", "Using HUEPATCH");
        return 0;
    });
    EXPECT_EQ(text_at(2, 2, 9), "installed");
    Write_File("HUEPATCH.HLP", "here\r\n");
    pc::scripted::run([] {
        Help_File("HUEPATCH.HLP", "Using HUEPATCH");
        return 0;
    });
    // The blanks after the word cover the nine columns of "installed", so nothing of the other
    // file may remain.
    EXPECT_EQ(text_at(2, 2, 9), "here     ");
    std::filesystem::remove_all(folder);
}

// Converts with the system's iconv, as a reference independent of the viewer's own conversion. The
// output buffer can be as long as the input, because a code page 437 character takes one byte and
// a UTF-8 one at least one; the unused rest is cut off at the end.
std::string Iconv_To_Cp437(const std::string& utf8) {
    iconv_t cd = iconv_open("CP437", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8, out(utf8.size(), '\0');
    char* in_p = in.data();
    char* out_p = out.data();
    std::size_t in_left = in.size(), out_left = out.size();
    iconv(cd, &in_p, &in_left, &out_p, &out_left);
    iconv_close(cd);
    out.resize(out.size() - out_left);
    return out;
}

TEST_F(HelpTest, AUtf8FileShowsAsItsCodePage437Characters) {
    const std::string line = "Caf\xC3\xA9 \xE2\x94\x80\xE2\x94\x80 \xC2\xBD \xE2\x96\x88";   // é ── ½ █
    View(line + "\r\n", {});
    const std::string expected = Iconv_To_Cp437(line);
    // The 19 bytes of UTF-8 must become 11 characters; a conversion that stopped early would give
    // fewer and make the next check too weak.
    ASSERT_EQ(expected.size(), 11u);
    EXPECT_EQ(text_at(2, 2, 11), expected);
}

}  // namespace
