/*
 * Grants shared or exclusive use of a name without waiting, through flock() on an open descriptor
 * or through holder counts in a map. A file lock lasts as long as its object, whose destructor
 * closes the descriptor. A memory lock lasts until release is called with the mode it was taken
 * in.
 */
#include "store/table_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace orb::store {

std::unique_ptr<file_lock> file_lock::try_acquire(const std::string& path, access mode,
                                                  int* errno_out) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Lets a lock file the user may read but not write still serve.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno_out) *errno_out = errno;
        return nullptr;
    }
    const int op = (mode == access::exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int rc;
    do {
        rc = ::flock(fd, op);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved before close, which may change errno.
        if (errno_out) *errno_out = errno;
        ::close(fd);
        return nullptr;
    }
    if (errno_out) *errno_out = 0;
    return std::unique_ptr<file_lock>(new file_lock(fd));
}

file_lock::~file_lock() {
    ::close(fd_);
}

bool memory_locks::try_acquire(const std::string& name, access mode) {
    holders& h = held_[name];
    if (h.exclusive) return false;
    if (mode == access::exclusive) {
        if (h.shared > 0) return false;
        h.exclusive = true;
    } else {
        ++h.shared;
    }
    return true;
}

void memory_locks::release(const std::string& name, access mode) {
    auto it = held_.find(name);
    if (it == held_.end()) return;
    if (mode == access::exclusive)
        it->second.exclusive = false;
    else if (it->second.shared > 0)
        --it->second.shared;
    // Dropping names without holders keeps the map from growing.
    if (!it->second.exclusive && it->second.shared == 0) held_.erase(it);
}

}  // namespace orb::store
