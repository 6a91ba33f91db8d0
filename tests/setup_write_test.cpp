// The colour file is replaced whole, keeps its mode and owner, and nothing
// that is not a regular file its user may write is ever replaced.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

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

}  // namespace
