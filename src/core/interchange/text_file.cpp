/*
 * Reads a named file whole into a string, refusing anything over maxBytes; on every failure the
 * text comes back empty and the error holds the cause.
 */
#include "core/interchange/text_file.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "core/base/translation.h"
#include "core/image/data_file.h"

namespace tq47 {

TextFileResult ReadTextFile(const std::string& path, std::size_t maxBytes) {
    TextFileResult r;
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        r.error =
            FillIn(Tr("cannot be opened (%1)"), {errno ? std::string(std::strerror(errno)) : Tr("not a regular file")});
        return r;
    }
    struct stat st {};
    // Refuses an oversized file before reading; if fstat fails, the loop's running count still
    // stops it.
    if (fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        // The limit is shown in whole MB: 16u << 20 gives "16".
        r.error = FillIn(Tr("is larger than %1 MB"), {std::to_string(maxBytes >> 20)});
        return r;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // An interrupted read is retried, not reported.
            if (errno == EINTR) continue;
            r.error = FillIn(Tr("cannot be read (%1)"), {std::strerror(errno)});
            r.text.clear();
            break;
        }
        if (n == 0) break;
        r.text.append(buf, static_cast<std::size_t>(n));
        if (r.text.size() > maxBytes) {
            r.error = FillIn(Tr("is larger than %1 MB"), {std::to_string(maxBytes >> 20)});
            r.text.clear();
            break;
        }
    }
    ::close(fd);
    return r;
}

}  // namespace tq47
