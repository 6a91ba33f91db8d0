// Where zorbel finds its colour file: the current folder, then the user's
// configuration folder, then the system's.
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "menu/video_file_folders.h"
#include "screen/colours.h"
#include "menu_fixture.h"

namespace {

using pc::scripted::push_key;
using pc::scripted::write_file;

// Sets or unsets an environment variable for one scope.
class Setting {
public:
    // The old value is copied before the change, because setenv may invalidate the pointer from
    // getenv. The name is kept as a pointer and must outlive the object.
    Setting(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~Setting() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

private:
    const char* name_;
    // Empty means the variable was not set, which the destructor restores with unsetenv; a
    // variable set to an empty string is kept apart from that.
    std::optional<std::string> old_;
};

using MenuVideoFileTest = MenuTest;

TEST_F(MenuVideoFileTest, TheFoldersFromTheSettings) {
    struct Case {
        const char *config_home, *home, *config_dirs;   // nullptr: unset
        std::vector<std::string> folders;
    };
    // An unset, empty or relative XDG_CONFIG_HOME gives way to .config under HOME, and without a
    // HOME there is no user folder. Empty and relative entries of XDG_CONFIG_DIRS are skipped, so
    // /a::rel:/b leaves /a and /b; with none set, /etc/xdg is used.
    const Case cases[] = {
        {nullptr, "/home/op", nullptr, {"/home/op/.config/zorbel", "/etc/xdg/zorbel"}},
        {"", "/home/op", "", {"/home/op/.config/zorbel", "/etc/xdg/zorbel"}},
        {"/cfg", "/home/op", "/a:/b", {"/cfg/zorbel", "/a/zorbel", "/b/zorbel"}},
        {"relative", "/home/op", "/a", {"/home/op/.config/zorbel", "/a/zorbel"}},
        {nullptr, nullptr, "/a::rel:/b", {"/a/zorbel", "/b/zorbel"}},
        {nullptr, "", nullptr, {"/etc/xdg/zorbel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_CONFIG_HOME=") + (c.config_home ? c.config_home : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)") +
                     " XDG_CONFIG_DIRS=" + (c.config_dirs ? c.config_dirs : "(unset)"));
        // These live for one pass of the loop, so each case starts from the environment the test
        // was given.
        Setting config_home("XDG_CONFIG_HOME", c.config_home), home("HOME", c.home),
            config_dirs("XDG_CONFIG_DIRS", c.config_dirs);
        EXPECT_EQ(Video_File_Folders(), c.folders);
    }
}

// A run takes the first colour file of the three places; each file here
// has its own Normal.
TEST_F(MenuVideoFileTest, ARunTakesTheFirstOfTheThreePlaces) {
    struct Case {
        std::string name;
        std::vector<std::string> files;
        int normal;
    };
    const Case cases[] = {
        {"only the system's", {"config-dirs/zorbel/ZORBEL.VID"}, 0x31},
        {"the user's before the system's", {"config-home/zorbel/ZORBEL.VID", "config-dirs/zorbel/ZORBEL.VID"}, 0x21},
        {"the current folder's before both",
         {"ZORBEL.VID", "config-home/zorbel/ZORBEL.VID", "config-dirs/zorbel/ZORBEL.VID"}, 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh directory: mkdir would fail on folders left by the case before,
        // and so would a wrong ZORBEL.VID be found.
        SetUp();
        for (const char* folder : {"config-home", "config-home/zorbel", "config-dirs", "config-dirs/zorbel"})
            ASSERT_EQ(::mkdir(folder, 0755), 0);
        for (const std::string& file : c.files) {
            std::string bytes(14, '\x07');
            // The first byte of the file is Normal, so it marks which place the file came from:
            // 0x31 for the system's, 0x21 for the user's, 0x11 for the current folder's.
            bytes[0] = file.starts_with("config-dirs") ? 0x31 : file.starts_with("config-home") ? 0x21 : 0x11;
            write_file(file, bytes);
        }
        Write_File("menu.mnu", Example_Menu);
        push_key(27);
        EXPECT_EQ(Run({"menu.mnu"}), 0);
        EXPECT_EQ(Colour_Set.Normal, c.normal);
    }
}

}  // namespace
