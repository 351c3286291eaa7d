#include "engine/base/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::string ByteSizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

FileRead ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) {
    out.clear();
    // Non-blocking, so that opening a pipe with no writer returns at once
    // instead of waiting for one; the type is checked before any read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileRead::missing;
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return FileRead::refused;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return FileRead::refused;
    }
    const std::string limit = "larger than " + ByteSizeText(maxBytes);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        why = limit;
        return FileRead::refused;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    // One byte past the size it had, to see a file that grows meanwhile.
    char probe = 0;
    for (;;) {
        char* into = have < out.size() ? out.data() + have : &probe;
        const std::size_t room = have < out.size() ? out.size() - have : 1;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            out.clear();
            return FileRead::refused;
        }
        if (n == 0) break;
        if (into == &probe) {
            ::close(fd);
            out.clear();
            why = "growing while it is read";
            return FileRead::refused;
        }
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(have);  // a file that shrank meanwhile
    return FileRead::ok;
}

}  // namespace engine
