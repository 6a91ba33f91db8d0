// The video setup program from start to end: its start-up order, the file
// it reads and the file it writes.
#include <string>
#include <vector>

#include "pc/pc.h"
#include "screen/colours.h"
#include "setup_fixture.h"

namespace {

using pc::scripted::text_at;

// The setup program's colour defaults in mode 3, byte 12 and 13 zero.
const std::string New_File_Defaults("\x17\x1f\x57\x00\x10\x20\x30\x40\x50\x60\x70\xf0\x00\x00", 14);

// The string is taken by value, so New_File_Defaults stays as it is and calls can be nested. The
// index is unchecked: at must be 0 to 13 for a colour file.
std::string With_Byte(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

class HuepatchTest : public SetupTest {};

TEST_F(HuepatchTest, WrongArgumentCountPrintsTheMessageAndTouchesNothing) {
    // No name and two names lie on either side of the one name accepted. The machine starts again
    // for each, as the captured output must equal a single message.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"A.VID", "B.VID"}}) {
        SCOPED_TRACE(arguments.size());
        pc::scripted::start();
        EXPECT_EQ(Run(arguments), Huepatch_Usage_Status);
        EXPECT_EQ(pc::scripted::captured_stdout(), "\nMissing video file specification\n");
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(text_at(1, row, 80), std::string(80, ' '));
        EXPECT_EQ(pc::cursor_shape(), 0x0607);
        EXPECT_EQ(Read_File("A.VID"), "");
    }
}

TEST_F(HuepatchTest, ANewFileGetsTheDefaultsByte12ZeroAndTheAnswer) {
    struct Case {
        const char* name;
        std::vector<int> prompt_keys;
        char byte13;
    };
    const Case cases[] = {
        {"Enter takes the offered N", {Key_Enter}, 0},
        {"Esc takes the offered N", {Key_Esc}, 0},
        {"y then Enter", {'y', Key_Enter}, 1},
        {"Y then Esc takes what the field shows", {'Y', Key_Esc}, 1},
        {"n then Enter", {'n', Key_Enter}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::scripted::start();
        // This Esc leaves the editor; the case's own keys then answer the snow prompt.
        Push({Key_Esc});
        Push(c.prompt_keys);
        // The label fills 34 cells from column 3, so the answer stands at 37. The first one seen
        // is kept, because later presents may show the typed y instead.
        std::string prompt;
        pc::scripted::on_present([&] {
            if (text_at(3, 24, 34) == "Snow Checking (Y - On, N - Off) : " && prompt.empty())
                prompt = text_at(37, 24, 1);
        });
        EXPECT_EQ(Run({"NEW.VID"}), 0);
        EXPECT_EQ(prompt, "N") << "a new file offers N whatever the adapter";
        EXPECT_EQ(Read_File("NEW.VID"), With_Byte(New_File_Defaults, 13, c.byte13));
        // False here means the program ended by itself, without asking for a key past the queued
        // ones.
        EXPECT_FALSE(pc::scripted::exhausted());
    }
}

TEST_F(HuepatchTest, StartUpShowsTheNoticeForOneSecondThenTheEditor) {
    struct Seen {
        std::int64_t at_us;
        std::string line25, line1;
    };
    std::vector<Seen> seen;
    pc::scripted::on_present([&] {
        // Each record ties the time to what both lines showed at that moment, so the notice, its
        // length and its clearing can be checked after the run.
        seen.push_back({pc::scripted::now_us(), text_at(1, 25, 30), text_at(1, 1, 3)});
    });
    Push({Key_Esc, Key_Enter});
    EXPECT_EQ(Run({"NEW.VID"}), 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().line25, "Could not find NEW.VID        ");
    EXPECT_EQ(pc::scripted::attr_at(1, 25), 0x07) << "the screen is cleared at the end";
    // The first present after the notice is the editor, one second later,
    // with the message line cleared.
    auto editor = std::find_if(seen.begin(), seen.end(), [](const Seen& s) {
        return s.line1 == "\xC9\xCD\xCD";
    });
    ASSERT_NE(editor, seen.end());
    // The times come from the scripted clock, so the second can be compared exactly.
    EXPECT_EQ(editor->at_us - seen.front().at_us, 1000000);
    EXPECT_EQ(editor->line25, std::string(30, ' '));
    // Cleared with 07h and the cursor given back.
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(text_at(1, row, 80), std::string(80, ' ')) << row;
        for (int column = 1; column <= 80; ++column) ASSERT_EQ(pc::scripted::attr_at(column, row), 0x07);
    }
    EXPECT_EQ(pc::cursor_shape(), 0x0607);
}

TEST_F(HuepatchTest, TheEditorHidesTheCursor) {
    std::vector<std::uint16_t> shapes;
    pc::scripted::on_present([&] { shapes.push_back(pc::cursor_shape()); });
    Push({Key_Esc, Key_Enter});
    Run({"NEW.VID"});
    // The first present is the notice's and the second the editor's, so two are needed before
    // shapes[1] may be read.
    ASSERT_GE(shapes.size(), 2u);
    EXPECT_EQ(shapes[1], 0x2000);
    EXPECT_EQ(pc::cursor_shape(), 0x0607);
}

TEST_F(HuepatchTest, ByteTwelveIsWrittenBackAsRead) {
    std::string file = With_Byte(New_File_Defaults, 12, 0x30);
    Write_File("ZORBEL.VID", file);
    // Blue's background one up, then back to the snow prompt.
    Push({Key_Down, Key_Down, Key_Down, Key_Down, '+', Key_Esc, Key_Enter});
    EXPECT_EQ(Run({"ZORBEL.VID"}), 0);
    // Byte 4 is 10h by default and the background is its high digit, so one step up gives 20h.
    // Byte 12 already holds 30h in file; setting it again spells out what must survive.
    EXPECT_EQ(Read_File("ZORBEL.VID"), With_Byte(With_Byte(file, 4, 0x20), 12, 0x30));
}

TEST_F(HuepatchTest, AShortFileReadsAsZerosPastItsEnd) {
    Write_File("SHORT.VID", std::string("\x1e\x4f\x70", 3));
    Push({Key_Esc, Key_Enter});
    EXPECT_EQ(Run({"SHORT.VID"}), 0);
    // The three bytes come back unchanged and eleven zeros fill the file to 14. The missing
    // colours are not taken from the new-file defaults.
    EXPECT_EQ(Read_File("SHORT.VID"), std::string("\x1e\x4f\x70", 3) + std::string(11, '\0'));
}

TEST_F(HuepatchTest, TheScreenRunsWithTheDetectedSnowSettingNeverTheFiles) {
    struct Case {
        const char* name;
        int mode;
        char file_snow;
        std::uint8_t detected;
        const char* offered;
    };
    // The first and third cases set the file's byte against the detected value, 0 with 1 and 1
    // with 0, so a screen run by the file's setting would fail both.
    const Case cases[] = {
        {"mode 3, file off", 3, 0, 1, "N"},
        {"mode 3, file on", 3, 1, 1, "Y"},
        {"mode 7 reads the file too", 7, 1, 0, "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::scripted::Options o;
        o.mode = c.mode;
        pc::scripted::start(o);
        Write_File("ZORBEL.VID", With_Byte(New_File_Defaults, 13, c.file_snow));
        std::vector<std::uint8_t> snow;
        std::string offered;
        pc::scripted::on_present([&] {
            snow.push_back(Colour_Set.Snow_Checking);
            if (offered.empty() && text_at(3, 24, 5) == "Snow ") offered = text_at(37, 24, 1);
        });
        Push({Key_Esc, Key_Enter});
        EXPECT_EQ(Run({"ZORBEL.VID"}), 0);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(std::count(snow.begin(), snow.end(), c.detected), static_cast<long>(snow.size()));
        EXPECT_EQ(Colour_Set.Snow_Checking, c.detected) << "given back after the write";
        // Enter takes the offered answer, so the file's own byte goes back, not the detected one.
        EXPECT_EQ(Read_File("ZORBEL.VID")[13], c.file_snow);
        // The file's own colours, on a monochrome screen too.
        EXPECT_EQ(Read_File("ZORBEL.VID").substr(0, 13), New_File_Defaults.substr(0, 13));
    }
}

TEST_F(HuepatchTest, TheWholeNameIsUsedAndOnlyTheTitleIsCut) {
    const std::string name = std::string(120, 'n') + ".VID";
    Push({Key_Esc, Key_Enter});
    std::string top;
    pc::scripted::on_present([&] {
        if (top.empty() && pc::scripted::char_at(1, 1) == 0xC9) top = text_at(1, 1, 80);
    });
    EXPECT_EQ(Run({name}), 0);
    EXPECT_EQ(Read_File(name), New_File_Defaults);
    // Checked first because front() and back() are undefined on an empty string, which top still
    // is if the frame never showed.
    ASSERT_EQ(top.size(), 80u);
    EXPECT_EQ(static_cast<unsigned char>(top.front()), 0xC9);
    EXPECT_EQ(static_cast<unsigned char>(top.back()), 0xBB) << "the title stays inside the frame";
    // Between the corners lie 78 cells: 23 for the lead-in with its dots, 50 for the n's and 5 for
    // ".VID" and a blank. Of the 124-character name the last 54 remain.
    EXPECT_EQ(top.substr(1, 78), " Editing video file ..." + std::string(50, 'n') + ".VID ") << top;
}

}  // namespace
