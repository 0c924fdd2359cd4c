#include "core/image/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tq47 {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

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

// A symlink is followed so the link stays and its target gets the new data.
std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return path;
}

}  // namespace

int CheckFile(const std::string& path) {
    if (path.empty()) return 1;
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return 1;
    struct stat st {};
    if (::fstat(::fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode)) return 1;
    return std::fgetc(f.get()) == EOF ? 2 : 0;
}

int CheckFileSize(const std::string& path, long size) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 1;
    // An empty file is reported as empty rather than as the wrong size.
    if (st.st_size != size && st.st_size != 0) return 3;
    return CheckFile(path);
}

FileResult ReadDataFile(const std::string& path, RadioImage& image, double& txOffset) {
    File f(path.empty() ? nullptr : std::fopen(path.c_str(), "rb"));
    struct stat st {};
    if (!f || ::fstat(::fileno(f.get()), &st) != 0 || S_ISDIR(st.st_mode)) return {32, path};
    RadioImage buffer{};
    std::size_t blocks = 0;
    for (; blocks < kBlockCount; ++blocks) {
        if (std::fread(buffer.data() + blocks * kBlockSize, 1, kBlockSize, f.get()) != kBlockSize) break;
    }
    if (blocks < kBlockCount) return {34, path};
    unsigned char raw[8];
    if (std::fread(raw, 1, sizeof raw, f.get()) == sizeof raw) {
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = bits << 8 | raw[i];
        std::memcpy(&txOffset, &bits, sizeof txOffset);
    }
    image = buffer;
    return {};
}

int WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    const std::string target = ResolveTarget(path);
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        // A device or pipe (/dev/stdout, a FIFO) is written into, never replaced.
        if (S_ISDIR(existing.st_mode)) return EISDIR;
        const int out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (out < 0) return errno;
        int error = WriteAll(out, static_cast<const unsigned char*>(data), size) ? 0 : (errno ? errno : EIO);
        if (::close(out) != 0 && !error) error = errno;
        return error;
    }
    std::string temp = DirectoryOf(target) + "/.tq47-save-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errno ? errno : EIO;
    // Keep the permissions the target had; a new file gets the usual ones.
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    int error = 0;
    if (::fchmod(fd, mode) != 0) error = errno;
    if (!error && !WriteAll(fd, static_cast<const unsigned char*>(data), size)) error = errno ? errno : EIO;
    if (!error && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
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
    return {35, path};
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
