// The transfer log: one line per FTP operation appended to "ftp.log" in the
// data folder, so that support can see later what happened to a transfer:
//   YYYY.MM.DD hh:mm:ss <TAB> operation <TAB> remote <TAB> local <TAB> result <TAB> bytes
// Local names are given in full (absolute). Control characters in the
// fields become "?" so one operation is one line.
// The password never reaches the log: the caller passes it so that it can be
// masked wherever a server's or the library's text would repeat it.
// The log is rotated by size: once it holds transfer_log_limit bytes, the
// next line starts a new ftp.log and the older ones move to ftp.log.1 ..
// ftp.log.N (N = transfer_log_generations, the oldest dropped). Copies that
// share the data folder rotate under a lock on the log, so a line is never
// written into a generation that has just been moved away.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/clock.h"

namespace orb::transfer {

// One formatted line, ending in "\n"; every occurrence of a non-empty
// secret in the fields is replaced by "***".
std::string transfer_log_line(const date_time& when, std::string_view operation,
                              std::string_view remote, std::string_view local,
                              std::string_view result, std::int64_t bytes, std::string_view secret);

inline constexpr std::int64_t transfer_log_limit = 1024 * 1024;
inline constexpr int transfer_log_generations = 3;

class transfer_log {
  public:
    // data_dir "" keeps no log; clock nullptr writes the machine's time.
    transfer_log(std::string data_dir, const clock_source* clock, std::string secret);
    // The same with another rotation size (tests).
    transfer_log(std::string data_dir, const clock_source* clock, std::string secret,
                 std::int64_t limit);

    // Appends one line with a single write, so copies of the program that
    // share the data folder never interleave their lines. A log that cannot
    // be written is skipped: the transfer's own result stands.
    void write(std::string_view operation, std::string_view remote, std::string_view local,
               std::string_view result, std::int64_t bytes) const;

  private:
    std::string path_;
    const clock_source* clock_;
    std::string secret_;
    std::int64_t limit_ = transfer_log_limit;
};

}  // namespace orb::transfer
