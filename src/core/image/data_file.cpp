#include "core/image/data_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/string_table.h"

namespace tq47 {
namespace {

// Closes the descriptor it holds.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// Reads until `size` bytes arrived or the file ended; how many arrived.
std::size_t ReadFull(int fd, unsigned char* data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A file that could not be created beside `path`: a folder that is there
// but refuses a new file is named, with the reason; anything else (no such
// folder, a folder in its place) keeps the plain message 35.
FileResult CannotCreate(const std::string& path, const std::string& dir, int error) {
    if (error != EACCES && error != EPERM && error != EROFS) return {35, path};
    std::string folder = dir;
    if (char* real = ::realpath(dir.c_str(), nullptr)) {
        folder = real;
        std::free(real);
    }
    errno = error;  // callers may still look at it
    return {kMsgFolderNotWritable, JoinInserts({path, folder, std::strerror(error)})};
}

// A symlink is followed so the link stays and its target gets the new data,
// also when that target does not exist yet (the save creates it, as writing
// through the link would). Empty for a loop of links.
std::string ResolveTarget(const std::string& path) {
    std::string target = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
        if (errno == ELOOP) return {};
        // A dangling link: take one step along it and look again.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0) return target;
        link.resize(static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : DirectoryOf(target) + "/" + link;
    }
    return {};
}

constexpr double kMaxTxOffset = 99.9;
constexpr const char* kTempPrefix = ".tq47-save-";
// A temporary file of ours is locked (flock) by the process writing it from
// before it has its name until it is renamed or removed. The lock goes with
// the process, so a save killed half-way (kill -9, a crash, power) leaves a
// file that nobody holds, and the next save in the same folder removes it.
// One that is locked belongs to a save still under way and is left alone.
void RemoveStaleTemporaries(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::size_t nameLength = std::strlen(kTempPrefix) + 6;  // mkstemp's six characters
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() != nameLength || name.rfind(kTempPrefix, 0) != 0) continue;
        const std::string path = dir + "/" + name;
        const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st {};
        if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    }
    ::closedir(d);
}

// A new temporary file in `dir`, locked as RemoveStaleTemporaries expects;
// its name goes to `path`. Between mkstemp and flock another save's clean-up
// may take the unlocked file for a left-over and remove it; then the name no
// longer leads to our file and we make another. Returns the descriptor or -1.
int CreateLockedTemporary(const std::string& dir, std::string& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = dir + "/" + kTempPrefix + "XXXXXX";
        const int fd = ::mkstemp(path.data());
        if (fd < 0) return -1;
        struct stat held {
        }, named{};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

// A device or a pipe (/dev/stdout, a terminal, a FIFO with a reader) is
// written into, never replaced. Opening does not wait: a FIFO nobody reads
// is refused (ENXIO). Anything else that is not a regular file is refused.
int WriteIntoDevice(const std::string& target, const struct stat& st, const void* data, std::size_t size) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) return EINVAL;
    const int out = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (out < 0) return errno;
    ::fcntl(out, F_SETFL, ::fcntl(out, F_GETFL) & ~O_NONBLOCK);
    int error = WriteAll(out, static_cast<const unsigned char*>(data), size) ? 0 : (errno ? errno : EIO);
    if (::close(out) != 0 && !error) error = errno;
    return error;
}

}  // namespace

bool IsUsableTxOffset(double mhz) {
    return std::isfinite(mhz) && std::fabs(mhz) <= kMaxTxOffset && !(mhz == 0.0 && std::signbit(mhz));
}

std::string TxOffsetText(double mhz) {
    char text[48];
    if (IsUsableTxOffset(mhz)) {
        std::snprintf(text, sizeof text, "%.5f MHz", mhz);
    } else {
        std::snprintf(text, sizeof text, "invalid (%g)", mhz);
    }
    return text;
}

int OpenRegularFile(const std::string& path) {
    if (path.empty()) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

FileCheck CheckFile(const std::string& path) {
    const Descriptor fd(OpenRegularFile(path));
    if (!fd) return FileCheck::kCannotOpen;
    unsigned char byte = 0;
    return ReadFull(fd.get(), &byte, 1) == 1 ? FileCheck::kOk : FileCheck::kEmpty;
}

FileCheck CheckFileSize(const std::string& path, long size) {
    const Descriptor fd(OpenRegularFile(path));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) return FileCheck::kCannotOpen;
    // An empty file is reported as empty rather than as the wrong size.
    if (st.st_size == 0) return FileCheck::kEmpty;
    return st.st_size == size ? FileCheck::kOk : FileCheck::kWrongSize;
}

int FileCheckMessage(FileCheck check) {
    switch (check) {
    case FileCheck::kOk: return 0;
    case FileCheck::kEmpty: return 34;
    case FileCheck::kWrongSize: return 37;
    case FileCheck::kCannotOpen: break;
    }
    return 32;
}

FileResult ReadDataFile(const std::string& path, RadioImage& image, double& txOffset) {
    const Descriptor fd(OpenRegularFile(path));
    if (!fd) return {32, path};
    RadioImage buffer{};
    if (ReadFull(fd.get(), buffer.data(), buffer.size()) != buffer.size()) return {34, path};
    unsigned char raw[8];
    if (ReadFull(fd.get(), raw, sizeof raw) == sizeof raw) {
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = bits << 8 | raw[i];
        std::memcpy(&txOffset, &bits, sizeof txOffset);
    }
    image = buffer;
    return {};
}

int WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    const std::string target = ResolveTarget(path);
    if (target.empty()) return ELOOP;
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return WriteIntoDevice(target, existing, data, size);

    const std::string dir = DirectoryOf(target);
    RemoveStaleTemporaries(dir);
    std::string temp;
    const int fd = CreateLockedTemporary(dir, temp);
    if (fd < 0) return errno ? errno : EIO;
    // A replaced file keeps its owner and group where we may give them, and
    // its permissions; a new file gets the usual ones.
    mode_t mode;
    if (exists) {
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
        }
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int error = 0;
    if (::fchmod(fd, mode) != 0) error = errno;
    if (!error && !WriteAll(fd, static_cast<const unsigned char*>(data), size)) error = errno ? errno : EIO;
    if (!error && ::fsync(fd) != 0) error = errno;
    // Renamed while still locked: the clean-up of a save running beside us
    // never mistakes our finished file for a left-over.
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error) ::unlink(temp.c_str());
    ::close(fd);  // fsync has already reported any write-back error
    if (error) return error;
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return 0;
}

FileResult WriteDataFile(const std::string& path, const RadioImage& image, double txOffset) {
    if (path.empty()) return {35, path};
    // Renaming over a read-only file would succeed; refuse it as a plain
    // write would.
    if (IsReadOnlyFile(path)) return {49, path};
    unsigned char buffer[kDataFileSize];
    std::memcpy(buffer, image.data(), kImageSize);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &txOffset, sizeof bits);
    for (int i = 0; i < 8; ++i) buffer[kImageSize + i] = static_cast<unsigned char>(bits >> (8 * i));
    const int error = WriteFileAtomically(path, buffer, sizeof buffer);
    if (error == 0) return {};
    // Could not create the file at all, or could not get every block onto disk.
    if (error == ENOSPC || error == EIO || error == EDQUOT || error == EFBIG) return {33, path};
    const std::string target = ResolveTarget(path);
    return CannotCreate(path, DirectoryOf(target.empty() ? path : target), error);
}

FileResult CheckCanSave(const std::string& path) {
    if (path.empty()) return {35, path};
    if (IsReadOnlyFile(path)) return {49, path};
    const std::string target = ResolveTarget(path);
    if (target.empty()) return {35, path};
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return S_ISDIR(st.st_mode) ? FileResult{35, path} : FileResult{};
    }
    // The real test: a temporary file in the folder the save writes into.
    std::string probe;
    const int fd = CreateLockedTemporary(DirectoryOf(target), probe);
    if (fd < 0) return CannotCreate(path, DirectoryOf(target), errno);
    ::unlink(probe.c_str());
    ::close(fd);
    return {};
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

FileResult CheckOutputTarget(const std::string& path, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs) {
        if (IsSameFile(path, input)) return {kMsgOutputIsInput, path};
    }
    if (IsReadOnlyFile(path)) return {kMsgReadOnly, path};
    return {};
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    // The mode bits count even for root, who may write anything: a file the
    // user marked read-only stays so.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0;
}

}  // namespace tq47
