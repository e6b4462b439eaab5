#include "transfer/transfer_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "transfer/ftp_config.h"

namespace orb::transfer {
namespace {

std::string clean_field(std::string_view text, std::string_view secret) {
    std::string s(text);
    if (!secret.empty()) {
        for (size_t pos = s.find(secret); pos != std::string::npos; pos = s.find(secret, pos + 3))
            s.replace(pos, secret.size(), "***");
    }
    for (char& c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return s;
}

// Moves ftp.log.(N-1) .. ftp.log.1 one generation up and ftp.log to
// ftp.log.1; a generation that is missing is skipped.
void rotate(const std::string& path) {
    for (int g = transfer_log_generations - 1; g >= 1; --g) {
        const std::string from = path + "." + std::to_string(g);
        const std::string to = path + "." + std::to_string(g + 1);
        static_cast<void>(std::rename(from.c_str(), to.c_str()));
    }
    static_cast<void>(std::rename(path.c_str(), (path + ".1").c_str()));
}

}  // namespace

std::string transfer_log_line(const date_time& when, std::string_view operation,
                              std::string_view remote, std::string_view local,
                              std::string_view result, std::int64_t bytes,
                              std::string_view secret) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d.%02d.%02d %02d:%02d:%02d", when.year, when.month,
                  when.day, when.hour, when.minute, when.second);
    std::string line = stamp;
    for (std::string_view f : {operation, remote, local, result}) {
        line += '\t';
        line += clean_field(f, secret);
    }
    line += '\t';
    line += std::to_string(bytes);
    line += '\n';
    return line;
}

transfer_log::transfer_log(std::string data_dir, const clock_source* clock, std::string secret)
    : transfer_log(std::move(data_dir), clock, std::move(secret), transfer_log_limit) {}

transfer_log::transfer_log(std::string data_dir, const clock_source* clock, std::string secret,
                           std::int64_t limit)
    : clock_(clock), secret_(std::move(secret)), limit_(limit) {
    if (data_dir.empty()) return;
    if (data_dir.back() != '/') data_dir += '/';
    path_ = data_dir + transfer_log_file;
}

void transfer_log::write(std::string_view operation, std::string_view remote,
                         std::string_view local, std::string_view result,
                         std::int64_t bytes) const {
    if (path_.empty()) return;
    date_time when;
    if (clock_) {
        when = clock_->now();
    } else {
        when = make_system_clock()->now();
    }
    const std::string line =
        transfer_log_line(when, operation, remote, local, result, bytes, secret_);
    // Under the lock: the file open must still be the one the path names
    // (another copy may have rotated it meanwhile), and a full one is rotated
    // before the line goes into a new one.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return;
        const bool locked = ::flock(fd, LOCK_EX) == 0;
        struct stat open_st {
        }, path_st{};
        if (locked && (::fstat(fd, &open_st) != 0 || ::stat(path_.c_str(), &path_st) != 0 ||
                       open_st.st_ino != path_st.st_ino || open_st.st_dev != path_st.st_dev)) {
            ::close(fd);
            continue;
        }
        if (locked && open_st.st_size > 0 &&
            open_st.st_size + static_cast<std::int64_t>(line.size()) > limit_) {
            rotate(path_);
            ::close(fd);
            continue;
        }
        [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
        ::close(fd);
        return;
    }
}

}  // namespace orb::transfer
