// The colour file is replaced whole, keeps its mode and owner, and nothing
// that is not a regular file its user may write is ever replaced.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "setup_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string Old_File("\x17\x1f\x57\x00\x10\x20\x30\x40\x50\x60\x70\xf0\x10\x01", 14);
constexpr uid_t Nobody = 65534;

struct Outcome {
    int status = -1;
    std::string message;
    int sirens = 0;          // sweeps starting at 5000 Hz
};

class WriteTest : public SetupTest {
protected:
    // huepatch on name, its Normal foreground one up, in a child process
    // that first runs prepare (to drop privileges or limit file sizes).
    static Outcome Run_In_Child(const std::string& name, const std::function<void()>& prepare) {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) return {};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipe_fds[0]);
            prepare();
            Push({'+', Key_Esc, Key_Enter});
            const int status = Run({name});
            const std::string report = std::to_string(Tones_At(5000)) + "|" + Message_Line();
            [[maybe_unused]] auto n = ::write(pipe_fds[1], report.data(), report.size());
            ::_exit(status);
        }
        ::close(pipe_fds[1]);
        std::string report;
        char buffer[256];
        for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, static_cast<std::size_t>(n));
        ::close(pipe_fds[0]);
        int wait_status = 0;
        ::waitpid(pid, &wait_status, 0);
        Outcome out;
        out.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
        const auto bar = report.find('|');
        if (bar != std::string::npos) {
            out.sirens = std::stoi(report.substr(0, bar));
            out.message = report.substr(bar + 1);
        }
        return out;
    }

    static void Expect_Refused(const Outcome& out) {
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.message, "Could not create Video File.");
        EXPECT_EQ(out.sirens, 1);
    }

    // Nothing but what the test made: no temporary file left behind.
    static void Expect_Only(std::initializer_list<std::string> names) {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(".")) {
            ++count;
            EXPECT_NE(std::find(names.begin(), names.end(), entry.path().filename().string()), names.end())
                << entry.path();
        }
        EXPECT_EQ(count, names.size());
    }
};

// The user the refusals are for: root may write any file, so the test
// runs as nobody when it runs as root.
void Become_Ordinary_User() {
    if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(99);
}

TEST_F(WriteTest, WhatIsNotARegularFileIsLeftAlone) {
    Write_File("target.vid", Old_File);
    ASSERT_EQ(::symlink("target.vid", "link.vid"), 0);
    ASSERT_EQ(::mkfifo("fifo.vid", 0644), 0);
    // A device node of our own where we may make one; elsewhere the
    // system's, which an ordinary user cannot replace anyway.
    std::string device = "null.vid";
    if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) device = "/dev/null";
    for (const std::string& name : {std::string("link.vid"), std::string("fifo.vid"), device}) {
        SCOPED_TRACE(name);
        struct stat before {};
        ASSERT_EQ(::lstat(name.c_str(), &before), 0);
        Expect_Refused(Run_In_Child(name, [] {}));
        struct stat after {};
        ASSERT_EQ(::lstat(name.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
    EXPECT_EQ(Read_File("target.vid"), Old_File);
    EXPECT_EQ(fs::read_symlink("link.vid"), "target.vid");
    if (device == "null.vid") Expect_Only({"target.vid", "link.vid", "fifo.vid", "null.vid"});
    else Expect_Only({"target.vid", "link.vid", "fifo.vid"});
}

TEST_F(WriteTest, AFileOrFolderTheUserMayNotWriteIsLeftAlone) {
    ASSERT_EQ(::chmod(".", 0777), 0);   // so that only the file's own mode stops the user
    Write_File("ro.vid", Old_File);
    ASSERT_EQ(::chmod("ro.vid", 0444), 0);
    Expect_Refused(Run_In_Child("ro.vid", Become_Ordinary_User));
    EXPECT_EQ(Read_File("ro.vid"), Old_File);

    ASSERT_EQ(::mkdir("locked", 0755), 0);   // the user can create nothing in it
    Expect_Refused(Run_In_Child("locked/new.vid", Become_Ordinary_User));
    EXPECT_FALSE(fs::exists("locked/new.vid"));
    EXPECT_TRUE(fs::is_empty("locked"));
    Expect_Only({"ro.vid", "locked"});
}

TEST_F(WriteTest, AFailedWriteLeavesTheOldFile) {
    Write_File("ZORBEL.VID", Old_File);
    Expect_Refused(Run_In_Child("ZORBEL.VID", [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4, 4};   // files of at most 4 bytes
        ::setrlimit(RLIMIT_FSIZE, &small);
    }));
    EXPECT_EQ(Read_File("ZORBEL.VID"), Old_File);
    Expect_Only({"ZORBEL.VID"});
}

TEST_F(WriteTest, AReplacedFileKeepsItsModeAndOwner) {
    Write_File("ZORBEL.VID", Old_File);
    ASSERT_EQ(::chmod("ZORBEL.VID", 0640), 0);
    // As root the owner is kept too; another user can only own it himself.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown("ZORBEL.VID", Nobody, Nobody), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat("ZORBEL.VID", &before), 0);
    Push({'+', Key_Esc, Key_Enter});
    EXPECT_EQ(Run({"ZORBEL.VID"}), 0);
    struct stat after {};
    ASSERT_EQ(::stat("ZORBEL.VID", &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a rename, not rewritten in place";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(Read_File("ZORBEL.VID")[0], '\x18');
    Expect_Only({"ZORBEL.VID"});
}

TEST_F(WriteTest, ANewFileTakesTheUmask) {
    for (mode_t mask : {022, 027, 077}) {
        SCOPED_TRACE(mask);
        pc::scripted::start();
        const mode_t old = ::umask(mask);
        Push({Key_Esc, Key_Enter});
        const int status = Run({"NEW.VID"});
        ::umask(old);
        EXPECT_EQ(status, 0);
        struct stat st {};
        ASSERT_EQ(::stat("NEW.VID", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask);
    }
}

// The look whether the user may write the file, failing as a disk fails:
// a device error asks the critical-error handler, as every file service
// does, and Try again looks again and writes; an ordinary refusal does not
// ask. (The read-only disk itself is in huepatch_terminal_test.cpp.)
TEST_F(WriteTest, ADeviceErrorAtTheCheckAsks) {
    struct Case {
        const char* name;
        int error;
        std::vector<int> answer;   // after the snow prompt's Enter
        const char* asked;         // the pop-up's text; empty: none
        int status;
        const char* message;       // row 25 at the end
        bool written;
    };
    const int Right = Key_Right;
    const char* const Write_Protected = "Diskette is write-protected:";
    const Case cases[] = {
        {"EROFS, Try again: written", EROFS, {Key_Enter}, Write_Protected, 0, "", true},
        {"EROFS, Ignore error: the program's own failure", EROFS, {Right, Right, Key_Enter}, Write_Protected, 0,
         "Could not create Video File.", false},
        {"EROFS, Exit to DOS: ends where it stands", EROFS, {'q', Key_Enter}, Write_Protected, 0, "", false},
        {"EIO, Try again: written", EIO, {'t', Key_Enter}, "Write fault:", 0, "", true},
        {"EACCES: not asked", EACCES, {}, "", 0, "Could not create Video File.", false},
        {"EPERM: not asked", EPERM, {}, "", 0, "Could not create Video File.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Write_File("ZORBEL.VID", Old_File);
        std::vector<std::string> prompts;
        pc::scripted::on_present([&] {
            const std::string row = pc::scripted::text_at(1, 25, 80);
            const std::string text = row.substr(0, row.find(':') + 1);
            if (row.find("Try again") != std::string::npos && (prompts.empty() || prompts.back() != text))
                prompts.push_back(text);
        });
        pc::scripted::fail_file_calls(pc::FileCall::Check, c.error);
        std::vector<int> keys = {'+', Key_Esc, Key_Enter};
        keys.insert(keys.end(), c.answer.begin(), c.answer.end());
        Push(keys);
        EXPECT_EQ(Run({"ZORBEL.VID"}), c.status);
        EXPECT_EQ(pc::scripted::failed_file_calls(pc::FileCall::Check), 1);
        EXPECT_EQ(pc::scripted::keys_left(), 0u);
        EXPECT_EQ(prompts, *c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{});
        if (c.written) {
            EXPECT_EQ(Read_File("ZORBEL.VID")[0], '\x18');
            EXPECT_EQ(Read_File("ZORBEL.VID").size(), 14u);
        } else {
            EXPECT_EQ(Read_File("ZORBEL.VID"), Old_File);
        }
        if (*c.message) {
            EXPECT_EQ(Message_Line(), c.message);
        }
        EXPECT_EQ(Tones_At(5000), *c.message ? 1 : 0) << "the siren for the program's own failure only";
        Expect_Only({"ZORBEL.VID"});
    }
}

// A colour file of any legal name is saved: the temporary file beside it
// has a short name of its own, whatever the length of the final one.
TEST_F(WriteTest, NamesUpToTheLongestAreSaved) {
    for (std::size_t length : {79u, 248u, 249u, 250u, 254u, 255u}) {
        for (bool exists : {false, true}) {
            SCOPED_TRACE(std::to_string(length) + (exists ? " characters, replacing" : " characters, new"));
            SetUp();
            const std::string name = std::string(length - 4, 'v') + ".VID";
            if (exists) Write_File(name, Old_File);
            Push({'+', Key_Esc, Key_Enter});
            EXPECT_EQ(Run({name}), 0);
            EXPECT_EQ(Message_Line(), "");
            EXPECT_EQ(Tones_At(5000), 0) << "no siren";
            const std::string saved = Read_File(name);
            ASSERT_EQ(saved.size(), 14u);
            EXPECT_EQ(saved[13], exists ? '\x01' : '\0') << "the snow answer offered, as the old file had it";
            Expect_Only({name});
        }
    }
}

}  // namespace
