/*
 * Opens the data directory and holds an flock on its descriptor for as long as the object lives.
 * Null means only that the lock is held elsewhere; other failures give an object with descriptor
 * -1, whose destructor closes nothing.
 */
#include "engine/services/data_dir_lock.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::string&, std::string&) {
    return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
}

DataDirLock::~DataDirLock() = default;

#else

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::string& directory, std::string& error) {
    // Close-on-exec matters because a program started from here would otherwise inherit the
    // descriptor and keep the lock.
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the data directory " + directory + " to lock it: " + std::strerror(errno);
        return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
    }
    // LOCK_NB makes a held lock fail at once instead of waiting; a call interrupted by a signal is
    // repeated.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first, since close may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            error = "the data directory " + directory +
                    " is in use by another Cellblock that is running; close that one first, or give this "
                    "one another directory with --data-dir";
            return nullptr;
        }
        // A file system without locks: play on unguarded rather than not at all.
        error = "cannot lock the data directory " + directory + ": " + std::strerror(why);
        return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
    }
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
    if (fd >= 0) ::close(fd);  // closing the descriptor releases the lock
}

#endif

}  // namespace engine
