#include "shell/stop_signal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orb::shell {

namespace {

constexpr long long max_read_size = 126;

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// True when the path names any directory entry (a broken or looping link
// included): such a file "exists" even when it cannot be opened.
bool entry_exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Reads up to max_read_size bytes of a regular file; false when it cannot be
// opened or read.
bool read_small(const std::string& path, std::string& out, long long& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    size = st.st_size;
    out.clear();
    if (size >= 1 && size <= max_read_size) {
        char buf[max_read_size];
        size_t done = 0;
        while (done < static_cast<size_t>(size)) {
            const ssize_t n = ::read(fd, buf + done, static_cast<size_t>(size) - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                ::close(fd);
                return false;
            }
            if (n == 0) break;  // shrank meanwhile: take what was there
            done += static_cast<size_t>(n);
        }
        out.assign(buf, done);
    }
    ::close(fd);
    return true;
}

}  // namespace

int stop_value(std::string_view content) {
    if (content.empty() || content.size() > static_cast<size_t>(max_read_size)) return 0;
    const std::string_view head = content.substr(0, 2);
    size_t i = 0;
    while (i < head.size() && head[i] == ' ') ++i;
    bool negative = false;
    if (i < head.size() && (head[i] == '-' || head[i] == '+')) {
        negative = head[i] == '-';
        ++i;
    }
    int v = 0;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) v = v * 10 + (head[i] - '0');
    return negative ? -v : v;
}

std::string stop_two_chars(int value) {
    std::string s = std::to_string(value);
    if (s.size() < 2) s.insert(0, 2 - s.size(), ' ');
    return s.substr(s.size() - 2);
}

stop_file_state find_stop_file(const std::string& data_dir, const std::string& root_dir,
                               const std::string& code) {
    const std::string name = "STOP." + code;
    for (const std::string* dir : {&data_dir, &root_dir}) {
        const std::string path = join(*dir, name);
        if (!entry_exists(path)) continue;
        stop_file_state st;
        st.path = path;
        std::string content;
        long long size = 0;
        if (!read_small(path, content, size)) {
            st.found = stop_file_state::kind::unreadable;
            return st;
        }
        st.found = stop_file_state::kind::readable;
        st.value = size > max_read_size ? 0 : stop_value(content);
        return st;
    }
    return {};
}

bool write_stop_chars(const std::string& path, std::string_view two) {
    // Never O_CREAT: a file removed since it was read stays removed.
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    size_t done = 0;
    while (ok && done < two.size()) {
        const ssize_t n =
            ::pwrite(fd, two.data() + done, two.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // Flushed at once, so the other copies read the new value.
    if (ok && ::fdatasync(fd) != 0) ok = false;
    ::close(fd);
    return ok;
}

}  // namespace orb::shell
