#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orb {

std::string temp_name_for(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
}

status write_file_atomic(const std::string& path, std::string_view bytes, unsigned mode) {
    const std::string tmp = temp_name_for(path);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return status::failure("Nie można zapisać pliku " + path + ": " + std::strerror(errno));
    auto fail = [&](int e) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return status::failure("Nie można zapisać pliku " + path + ": " + std::strerror(e));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    // The umask may have narrowed the mode; a secret must stay owner-only and
    // other files keep what was asked for.
    if (::fchmod(fd, mode) != 0) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return status::failure("Nie można zapisać pliku " + path + ": " + std::strerror(e));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return status::failure("Nie można zapisać pliku " + path + ": " + std::strerror(e));
    }
    return status::success();
}

result<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return status::failure("Nie można odczytać pliku " + path + ": " + std::strerror(errno));
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return status::failure("Błąd odczytu pliku " + path);
    return ss.str();
}

}  // namespace orb
