#include "transfer/transfer_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace orb::transfer {

result<std::unique_ptr<transfer_lock>> transfer_lock::take(const std::string& data_dir, int wait_ms,
                                                           const std::function<void()>& waiting) {
    std::string path = data_dir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += transfer_lock_file;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return status::failure("Nie można otworzyć pliku " + path + ": " + std::strerror(errno));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    bool told = false;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return std::unique_ptr<transfer_lock>(new transfer_lock(fd));
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const int e = errno;
            ::close(fd);
            return status::failure("Nie można zablokować pliku " + path + ": " + std::strerror(e));
        }
        if (std::chrono::steady_clock::now() >= until) break;
        if (!told && waiting) waiting();
        told = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::close(fd);
    return status::failure(held);
}

transfer_lock::~transfer_lock() {
    ::close(fd_);  // closing the descriptor releases the lock
}

}  // namespace orb::transfer
