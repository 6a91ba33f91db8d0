// DOS file services on the Linux file system: names are not case
// significant, state files are written whole or not at all.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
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

File_Result files_status_from_errno(int err) {
    switch (err) {
    case ENOENT: case ENOTDIR: return File_Result::Not_Found;
    case EACCES: case EPERM: case EROFS: return File_Result::Denied;
    case EISDIR: return File_Result::Is_Directory;
    case EFBIG: return File_Result::Too_Large;
    default: return File_Result::Io_Error;
    }
}

// An injected failure for this call (tests), else 0.
int files_fault(FileCall call) {
    const Backend& b = backend();
    return b.file_fault ? b.file_fault(call) : 0;
}

// A failure of the machine asks the critical-error handler; true when the
// call is to be made again.
bool files_try_again(int error, bool writing) {
    const int code = critical_code(error, writing);
    return code >= 0 && critical_retry(code);
}

// DOS folds the letters A to Z and nothing else, whatever the locale says
// (in Turkish the lower case of "I" is not "i").
char files_fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool files_same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (files_fold(a[i]) != files_fold(b[i])) return false;
    return true;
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
            if (files_same_name(e->d_name, base)) {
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

File_Result files_read(std::string_view name, std::string& out, std::size_t cap,
                       bool regular_only, bool head_only) {
    out.clear();
    std::string path = resolve_name(name);
    if (path.empty()) return File_Result::Not_Found;
    // What is not a regular file is not even opened (a device's open may
    // act or wait); the fstat below closes the race.
    struct stat st {};
    if (regular_only && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? File_Result::Is_Directory : File_Result::Not_Regular;
    // Non-blocking open: a FIFO without a writer must not hang us here.
    // A menu file may be one; files_wait waits for its writer instead.
    int fd = -1;
    for (;;) {
        int error = files_fault(FileCall::Open);
        if (error == 0) {
            fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
            if (fd >= 0) break;
            error = errno;
        }
        if (!files_try_again(error, false)) return files_status_from_errno(error);
    }
    FilesFd file(fd);
    if (::fstat(file.fd, &st) != 0) return File_Result::Io_Error;
    if (S_ISDIR(st.st_mode)) return File_Result::Is_Directory;
    if (regular_only && !S_ISREG(st.st_mode)) return File_Result::Not_Regular;
    if (!head_only && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > cap)
        return File_Result::Too_Large;
    if (S_ISREG(st.st_mode))
        out.reserve(std::min(cap, static_cast<std::size_t>(st.st_size)));
    const bool may_block = !S_ISREG(st.st_mode);
    char buffer[65536];
    for (;;) {
        if (may_block) files_wait(file.fd);
        const int fault = files_fault(FileCall::Read);
        ssize_t n = fault ? -1 : ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            const int error = fault ? fault : errno;
            if (error == EINTR || error == EAGAIN) continue;
            // Trying again reads the same bytes again: the file offset
            // has not moved.
            if (files_try_again(error, false)) continue;
            out.clear();
            return files_status_from_errno(error);
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > cap) {
            if (head_only) {
                out.append(buffer, cap - out.size());
                break;
            }
            out.clear();
            return File_Result::Too_Large;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return File_Result::Ok;
}

}  // namespace

File_Result read_file(std::string_view name, std::string& out, std::size_t cap,
                      bool regular_only) {
    return files_read(name, out, cap, regular_only, false);
}

File_Result read_file_head(std::string_view name, std::string& out, std::size_t bytes,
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

// A short name of its own in the target's folder, so that it fits however
// long the target's name is (a name may have 255 bytes, no more).
std::string files_temp_pattern(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".zorbel-XXXXXX";
}

// One whole attempt: a new temporary file beside the target, renamed over
// it. 0, or the errno of the failure with the temporary file gone.
int files_write_through_temp(const std::string& path, std::string_view data, const struct stat* old) {
    std::string temp = files_temp_pattern(path);
    int error = files_fault(FileCall::Open);
    if (error != 0) return error;
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno;
    FilesFd file(fd);
    std::size_t done = 0;
    while (error == 0 && done < data.size()) {
        error = files_fault(FileCall::Write);
        if (error != 0) break;
        ssize_t n = ::write(file.fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error = n < 0 ? errno : EIO;
        else done += static_cast<std::size_t>(n);
    }
    if (error == 0 && (!files_take_over(file.fd, old) || ::fsync(file.fd) != 0)) error = errno;
    if (error == 0) error = files_fault(FileCall::Rename);
    // rename() replaces a symbolic link itself, never the file it points to.
    if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    return error;
}

bool files_delete(std::string_view name, bool ask) {
    std::string path = resolve_name(name);
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    for (;;) {
        int error = files_fault(FileCall::Delete);
        if (error == 0) {
            if (::unlink(path.c_str()) == 0) return true;
            error = errno;
        }
        if (!ask || !files_try_again(error, true)) return false;
    }
}

}  // namespace

// Trying again after a failure starts over, from the look at what stands at
// the name to a new temporary file: no attempt leaves one behind, and the
// old file stays whole until the rename.
File_Result write_file_atomic(std::string_view name, std::string_view data, bool regular_only) {
    std::string path = resolve_name(name);
    if (path.empty()) return File_Result::Not_Found;
    for (;;) {
        struct stat st {};
        const bool exists = ::lstat(path.c_str(), &st) == 0;
        if (exists && S_ISDIR(st.st_mode)) return File_Result::Is_Directory;
        int error = 0;
        if (regular_only && exists) {
            if (!S_ISREG(st.st_mode)) return File_Result::Not_Regular;
            // rename() would replace a file its user may not write. A disk
            // that takes no writes at all (EROFS) is the machine's failure,
            // asked about below; no permission (EACCES) is the caller's.
            error = files_fault(FileCall::Check);
            if (error == 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) error = errno;
        }
        if (error == 0) error = files_write_through_temp(path, data, exists && S_ISREG(st.st_mode) ? &st : nullptr);
        if (error == 0) return File_Result::Ok;
        if (!files_try_again(error, true)) return files_status_from_errno(error);
    }
}

bool delete_file(std::string_view name) { return files_delete(name, true); }
bool delete_file_quietly(std::string_view name) { return files_delete(name, false); }

bool file_exists(std::string_view name) {
    std::string path = resolve_name(name);
    struct stat st {};
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

}  // namespace pc
