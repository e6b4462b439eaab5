#include "transfer/download_temp.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace orb::transfer {

namespace fs = std::filesystem;

result<download_temp> make_download_temp(const std::string& folder) {
    std::string dir = folder.empty() ? "." : folder;
    if (dir.back() != '/') dir += '/';
    std::string path = dir + std::string(download_temp_prefix) + "XXXXXX";
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return status::failure("cannot create a temporary file in " + dir + ": " +
                               std::strerror(errno));
    // mkostemp makes the file private; a downloaded file gets the permissions
    // any new file of this run gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0644 & ~mask);
    // Held until the descriptor closes: a cleanup that can take the lock
    // knows the download is over.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        ::unlink(name.data());
        return status::failure(std::string("cannot lock a temporary file: ") + std::strerror(e));
    }
    return download_temp{fd, std::string(name.data())};
}

bool is_download_temp_name(std::string_view name) {
    if (name.size() != download_temp_prefix.size() + 6 ||
        name.substr(0, download_temp_prefix.size()) != download_temp_prefix)
        return false;
    for (char c : name.substr(download_temp_prefix.size()))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

int remove_stale_downloads(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!is_download_temp_name(name)) continue;
        const std::string path = it->path().string();
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A file whose lock another process holds is a download in progress.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

}  // namespace orb::transfer
