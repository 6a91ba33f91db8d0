// Display detection, colour defaults and the video file.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/scripted/run_files.h"
#include "screen_fixture.h"

namespace {

using pc::scripted::text_at;
using pc::scripted::write_file;

// Tests put the files they need in the current folder, then call Load, which restarts the scripted
// machine and reads the video file. The checks look at Colour_Set, at row 25, where the notice
// appears, and at the scripted clock. Files stay in place between several Loads of one test.
class ColoursTest : public ScreenTest {
protected:
    void Load(int mode, const std::string& name, Generation generation = Generation::Menu_Program,
              std::uint8_t display = 8, const std::vector<std::string>& folders = {}) {
        pc::scripted::Options o;
        o.mode = mode;
        o.display_code = display;
        // Keeps the machine in the folder the test has already filled; a folder of its own would
        // hide the files written before Load.
        o.own_directory = false;
        pc::scripted::start(o);
        Reset_Screen_Library(generation);
        Calibrate_Delay();
        // Taken after the delay calibration and just before the load, so the difference from
        // now_us() is the time Load_Video_File itself spends.
        start_us = pc::scripted::now_us();
        Load_Video_File(name, folders);
    }
    std::int64_t start_us = 0;
};

TEST_F(ColoursTest, ColourModeWithoutFileShowsNotice) {
    Load(3, "Zorbel.VID");
    EXPECT_EQ(Colour_Set.Video_Segment, 0xB800);
    EXPECT_EQ(Colour_Set.Snow_Checking, 1);
    EXPECT_EQ(Colour_Set.Normal, 0x17);
    EXPECT_EQ(Colour_Set.VidHigh, 0x1F);
    EXPECT_EQ(Colour_Set.Reverse, 0x5F);
    EXPECT_EQ(Colour_Set.Current_Background, 0x10);
    EXPECT_EQ(Colour_Set.Spare_Attribute, 0xF0);
    EXPECT_EQ(Colour_Set.White, 0x70);
    EXPECT_EQ(text_at(1, 25, 25), "Could not find Zorbel.VID");
    // Column 16 holds the Z of the name, since "Could not find " fills columns 1 to 15: the notice
    // is in VidHigh.
    EXPECT_EQ(pc::scripted::attr_at(16, 25), 0x1F);
    // The notice costs exactly one second of scripted time; a load that did not pause, or paused
    // longer, would fail here.
    EXPECT_EQ(pc::scripted::now_us() - start_us, 1000000);
}

TEST_F(ColoursTest, VideoFileOverridesAllFourteenFields) {
    // The length is given because the last byte is zero: a plain literal would stop there and give
    // 13 bytes. Each byte but the last is its own position, so White at 11 is the eleventh byte,
    // and the zero lands in Snow_Checking, whose default in this mode is 1.
    write_file("ZORBEL.VID", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x00", 14));
    Load(3, "Zorbel.VID");   // found whatever the case of its name
    EXPECT_EQ(Colour_Set.Normal, 1);
    EXPECT_EQ(Colour_Set.White, 11);
    EXPECT_EQ(Colour_Set.Spare_Attribute, 12);
    EXPECT_EQ(Colour_Set.Current_Background, 13);
    EXPECT_EQ(Colour_Set.Snow_Checking, 0);
    EXPECT_EQ(text_at(1, 25, 5), "     ");
    EXPECT_EQ(pc::scripted::now_us(), start_us);
}

TEST_F(ColoursTest, ShortFileKeepsDefaultsLongFileGivesFirst14) {
    write_file("short.vid", "\x71\x72");
    Load(3, "short.vid");
    EXPECT_EQ(Colour_Set.Normal, 0x71);
    EXPECT_EQ(Colour_Set.VidHigh, 0x72);
    EXPECT_EQ(Colour_Set.Reverse, 0x5F);
    EXPECT_EQ(Colour_Set.Snow_Checking, 1);
    write_file("long.vid", std::string(14, '\x1E') + std::string(100000, '\x55'));
    Load(3, "long.vid");
    EXPECT_EQ(Colour_Set.Normal, 0x1E);
    EXPECT_EQ(Colour_Set.Snow_Checking, 0x1E);
}

TEST_F(ColoursTest, MonochromeNeverOpensTheFile) {
    // The file does not exist, yet row 25 stays blank: in mode 7 a missing name brings no notice,
    // unlike mode 3.
    Load(7, "missing.vid");
    EXPECT_EQ(Colour_Set.Video_Segment, 0xB000);
    EXPECT_EQ(Colour_Set.Snow_Checking, 0);
    EXPECT_EQ(Colour_Set.Normal, 0x07);
    EXPECT_EQ(Colour_Set.VidHigh, 0x0F);
    EXPECT_EQ(Colour_Set.Reverse, 0x70);
    EXPECT_EQ(Colour_Set.Blue, 0x07);
    EXPECT_EQ(Colour_Set.Current_Background, 0x07);
    EXPECT_EQ(text_at(1, 25, 5), "     ");
}

TEST_F(ColoursTest, VgaWithMonochromeDisplay) {
    // Display code 0x07 changes the attributes only: the segment and snow checking stay those of
    // mode 3, while Normal and Red both become 0x07. Unlike in mode 7, a video file is still read.
    Load(3, "", Generation::Menu_Program, 0x07);
    EXPECT_EQ(Colour_Set.Video_Segment, 0xB800);
    EXPECT_EQ(Colour_Set.Snow_Checking, 1);
    EXPECT_EQ(Colour_Set.Normal, 0x07);
    EXPECT_EQ(Colour_Set.Red, 0x07);
    write_file("mono.vid", std::string(14, '\x2A'));
    Load(3, "mono.vid", Generation::Menu_Program, 0x07);
    EXPECT_EQ(Colour_Set.Normal, 0x2A);
    // The setup program does not probe: colour defaults.
    Load(3, "", Generation::Setup_Program, 0x07);
    EXPECT_EQ(Colour_Set.Normal, 0x17);
}

TEST_F(ColoursTest, ModeBranches) {
    struct Case {
        int mode;
        Generation generation;
        std::uint8_t snow, reverse;
    };
    // Reverse shows which defaults were chosen: the setup program gives 0x57 in mode 3 but 0x41 in
    // modes 13 and 11, while the menu program gives 0x5F in every mode listed for it.
    const Case cases[] = {
        {0, Generation::Menu_Program, 1, 0x5F},  {6, Generation::Menu_Program, 1, 0x5F},
        {8, Generation::Menu_Program, 0, 0x5F},  {15, Generation::Menu_Program, 0, 0x5F},
        {3, Generation::Setup_Program, 1, 0x57}, {13, Generation::Setup_Program, 0, 0x41},
        // Graphics modes are drawn as a colour text screen.
        {18, Generation::Menu_Program, 0, 0x5F}, {11, Generation::Setup_Program, 0, 0x41},
    };
    for (const Case& c : cases) {
        Load(c.mode, "", c.generation);
        EXPECT_EQ(Colour_Set.Snow_Checking, c.snow) << "mode " << c.mode;
        EXPECT_EQ(Colour_Set.Reverse, c.reverse) << "mode " << c.mode;
        EXPECT_EQ(Colour_Set.Video_Segment, 0xB800) << "mode " << c.mode;
    }
}

TEST_F(ColoursTest, DirectoryOrFifoIsNotAVideoFile) {
    ASSERT_EQ(::mkdir("dir.vid", 0755), 0);
    Load(3, "dir.vid");
    EXPECT_EQ(text_at(1, 25, 22), "Could not find dir.vid");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a loader
    // that opened it that way would hang the test.
    ASSERT_EQ(::mkfifo("fifo.vid", 0644), 0);
    Load(3, "fifo.vid");   // must not block
    EXPECT_EQ(text_at(1, 25, 23), "Could not find fifo.vid");
    EXPECT_EQ(Colour_Set.Normal, 0x17);
}

// After the current folder, each folder given in turn: the first that holds
// a readable file of the name (in any case of letters) gives the colours,
// by the same rules as the current folder (no folder, no FIFO); only when
// none does the notice show.
TEST_F(ColoursTest, TheFoldersAfterTheCurrentOneInTurn) {
    struct Case {
        std::string name;
        std::vector<std::string> files;   // folder/name of a file whose Normal is its position + 1
        std::vector<std::string> fifos;
        int normal;                       // 0: the defaults and the notice
    };
    const Case cases[] = {
        {"the current folder first", {"Zorbel.VID", "first/Zorbel.VID", "second/Zorbel.VID"}, {}, 1},
        {"then the first folder", {"first/Zorbel.VID", "second/Zorbel.VID"}, {}, 1},
        {"then the second", {"second/Zorbel.VID"}, {}, 1},
        {"the name in another case", {"second/ZORBEL.VID"}, {}, 1},
        {"a folder of the name is passed over", {"first/Zorbel.VID/x", "second/zorbel.vid"}, {}, 2},
        {"a FIFO is passed over without blocking", {"second/Zorbel.VID"}, {"first/Zorbel.VID"}, 1},
        {"none anywhere", {"third/Zorbel.VID"}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::scripted::start();   // a fresh folder of its own
        for (const char* folder : {"first", "second", "third"}) ASSERT_EQ(::mkdir(folder, 0755), 0);
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            const std::string& path = c.files[i];
            // A trailing /x asks for a folder with the video file's name: "first/Zorbel.VID/x"
            // makes the folder first/Zorbel.VID, and x is then written inside it.
            if (path.ends_with("/x")) {
                ASSERT_EQ(::mkdir(path.substr(0, path.size() - 2).c_str(), 0755), 0);
            }
            std::string bytes(14, '\x07');
            // The first byte is Normal, so it tells which file was read: when the folder is passed
            // over, the second file gives 2.
            bytes[0] = static_cast<char>(i + 1);
            write_file(path, bytes);
        }
        for (const std::string& fifo : c.fifos) ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        const std::string here = std::filesystem::current_path().string();
        // The folder third is left out of the list, so a file held only there counts as missing.
        Load(3, "Zorbel.VID", Generation::Menu_Program, 8, {here + "/first", here + "/second"});
        if (c.normal == 0) {
            EXPECT_EQ(Colour_Set.Normal, 0x17);
            EXPECT_EQ(text_at(1, 25, 25), "Could not find Zorbel.VID");
        } else {
            EXPECT_EQ(Colour_Set.Normal, c.normal);
            EXPECT_EQ(text_at(1, 25, 25), std::string(25, ' '));
        }
    }
}

}  // namespace
