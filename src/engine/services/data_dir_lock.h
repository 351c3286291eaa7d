#pragma once
// One running game per data directory. Two processes saving into one
// directory would overwrite each other's saves; the second one to start is
// turned away instead. The lock is the kernel's advisory lock on the
// directory itself (flock), so it is released when its process ends,
// however it ends, and leaves no file behind. Where there are no processes
// to share a directory (the browser), holding it always succeeds.
#include <memory>
#include <string>

namespace engine {

class DataDirLock {
public:
    // Holds the lock on `directory` (which must exist), or returns null when
    // another process holds it, saying so in `error`. Where the directory
    // cannot be locked at all, returns a lock that holds nothing and leaves
    // a warning in `error`.
    static std::unique_ptr<DataDirLock> Acquire(const std::string& directory, std::string& error);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : fd(fd) {}
    [[maybe_unused]] int fd = -1;  // the browser build holds no descriptor
};

}  // namespace engine
