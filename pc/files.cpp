// DOS file services on the Linux file system: names are not case
// significant, state files are written whole or not at all.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "pc/pc.h"

namespace pc {

namespace {

struct FilesFd {
    int fd = -1;
    explicit FilesFd(int f) : fd(f) {}
    FilesFd(const FilesFd&) = delete;
    FilesFd& operator=(const FilesFd&) = delete;
    ~FilesFd() { if (fd >= 0) ::close(fd); }
};

FileStatus files_status_from_errno(int err) {
    switch (err) {
    case ENOENT: case ENOTDIR: return FileStatus::NotFound;
    case EACCES: case EPERM: case EROFS: return FileStatus::Denied;
    case EISDIR: return FileStatus::IsDirectory;
    case EFBIG: return FileStatus::TooLarge;
    default: return FileStatus::IoError;
    }
}

}  // namespace

std::string resolve_name(std::string_view name) {
    std::string exact(name);
    struct stat st {};
    if (exact.empty() || ::lstat(exact.c_str(), &st) == 0) return exact;
    std::string::size_type slash = exact.rfind('/');
    std::string dir = slash == std::string::npos ? "." : exact.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? exact : exact.substr(slash + 1);
    std::string found = exact;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (::strcasecmp(e->d_name, base.c_str()) == 0) {
                found = slash == std::string::npos ? std::string(e->d_name) : dir + e->d_name;
                break;
            }
        }
        ::closedir(d);
    }
    return found;
}

namespace {

// Waits until fd has bytes or its writer has gone, acting on signals
// meanwhile: a quit signal ends the program at once, not after the writer.
void files_wait(int fd) {
    const Backend& b = backend();
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {b.signal_fd, POLLIN, 0}};
        if (::poll(fds, b.signal_fd >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) return;
        if (fds[1].revents && b.signalled) b.signalled();
        if (fds[0].revents) return;
    }
}

FileStatus files_read(std::string_view name, std::string& out, std::size_t cap,
                      bool regular_only, bool head_only) {
    out.clear();
    std::string path = resolve_name(name);
    if (path.empty()) return FileStatus::NotFound;
    // Non-blocking open: a FIFO without a writer must not hang us here.
    // A menu file may be one; files_wait waits for its writer instead.
    FilesFd file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (file.fd < 0) return files_status_from_errno(errno);
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return FileStatus::IoError;
    if (S_ISDIR(st.st_mode)) return FileStatus::IsDirectory;
    if (regular_only && !S_ISREG(st.st_mode)) return FileStatus::NotRegular;
    if (!head_only && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > cap)
        return FileStatus::TooLarge;
    if (S_ISREG(st.st_mode))
        out.reserve(std::min(cap, static_cast<std::size_t>(st.st_size)));
    const bool may_block = !S_ISREG(st.st_mode);
    char buffer[65536];
    for (;;) {
        if (may_block) files_wait(file.fd);
        ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            out.clear();
            return files_status_from_errno(errno);
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > cap) {
            if (head_only) {
                out.append(buffer, cap - out.size());
                break;
            }
            out.clear();
            return FileStatus::TooLarge;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return FileStatus::Ok;
}

}  // namespace

FileStatus read_file(std::string_view name, std::string& out, std::size_t cap,
                     bool regular_only) {
    return files_read(name, out, cap, regular_only, false);
}

FileStatus read_file_head(std::string_view name, std::string& out, std::size_t bytes,
                          bool regular_only) {
    return files_read(name, out, bytes, regular_only, true);
}

namespace {

// The mode a replacement takes: the old file's (and, for root, its owner),
// or what a new file would get under the umask.
bool files_take_over(int fd, const struct stat* old) {
    if (!old) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return ::fchmod(fd, 0666 & ~mask) == 0;
    }
    if (::geteuid() == 0 && ::fchown(fd, old->st_uid, old->st_gid) != 0) return false;
    return ::fchmod(fd, old->st_mode & 07777) == 0;
}

}  // namespace

FileStatus write_file_atomic(std::string_view name, std::string_view data, bool regular_only) {
    std::string path = resolve_name(name);
    if (path.empty()) return FileStatus::NotFound;
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return FileStatus::IsDirectory;
    if (regular_only && exists) {
        if (!S_ISREG(st.st_mode)) return FileStatus::NotRegular;
        // rename() would replace a file its user may not write.
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return FileStatus::Denied;
    }
    const bool keep_mode = exists && S_ISREG(st.st_mode);
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return files_status_from_errno(errno);
    FilesFd file(fd);
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(file.fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = n < 0 ? errno : EIO;
            ::unlink(temp.c_str());
            return files_status_from_errno(err);
        }
        done += static_cast<std::size_t>(n);
    }
    if (!files_take_over(file.fd, keep_mode ? &st : nullptr) || ::fsync(file.fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return files_status_from_errno(err);
    }
    // rename() replaces a symbolic link itself, never the file it points to.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        return files_status_from_errno(err);
    }
    return FileStatus::Ok;
}

bool delete_file(std::string_view name) {
    std::string path = resolve_name(name);
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool file_exists(std::string_view name) {
    std::string path = resolve_name(name);
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

}  // namespace pc
