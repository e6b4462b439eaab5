// Advisory locks that keep shared and exclusive users of a table (or of the
// whole container) apart. A file lock is an flock() on a lock file, taken
// without waiting: shared for ordinary use, exclusive to keep every other
// opener out. The operating system drops a crashed process's locks with it.
// Tables of an in-memory database use memory_locks, the same rule inside one
// process.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "store/database.h"

namespace orb::store {

class file_lock {
  public:
    // Takes the lock on path (created when missing) in the given mode; nullptr
    // when refused or when the file cannot be opened, with the errno value in
    // *errno_out (EWOULDBLOCK for a lock held by someone else).
    static std::unique_ptr<file_lock> try_acquire(const std::string& path, access mode,
                                                  int* errno_out);
    ~file_lock();
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;

  private:
    explicit file_lock(int fd) : fd_(fd) {}
    int fd_;
};

// Shared and exclusive holders per name inside one process.
class memory_locks {
  public:
    // true when taken; release with release(name, mode).
    bool try_acquire(const std::string& name, access mode);
    void release(const std::string& name, access mode);

  private:
    struct holders {
        int shared = 0;
        bool exclusive = false;
    };
    std::map<std::string, holders> held_;
};

}  // namespace orb::store
