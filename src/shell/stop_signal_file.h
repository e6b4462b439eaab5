// The technical-break signal file "STOP." + system code (STOP.CEN): finding
// it, reading its value and writing two characters over its start. The rest
// of the file is never changed.
//
// Value of the content: a file of 1 to 126 bytes has the number in its first
// two characters (leading blanks skipped, an optional sign, digits; "ab" or
// "-" is 0); an empty file, or one of 127 bytes or more, has the value 0.
#pragma once

#include <string>
#include <string_view>

namespace orb::shell {

// What looking for the signal file found.
struct stop_file_state {
    enum class kind { absent, unreadable, readable };
    kind found = kind::absent;
    int value = 0;     // meaningful when found == readable
    std::string path;  // the file found (empty when absent)
};

// The value of a file's whole content, by the rule above.
int stop_value(std::string_view content);

// The value written as two characters, right-aligned and blank-padded
// (" 9", "20", "-1"). For -9..99.
std::string stop_two_chars(int value);

// Looks for "STOP." + code in data_dir, then in root_dir; the first that
// exists (as any directory entry, even one that cannot be opened) is the one
// reported. A file that exists but cannot be opened or read, or is not a
// regular file, is reported as unreadable and nothing is read from it.
stop_file_state find_stop_file(const std::string& data_dir, const std::string& root_dir,
                               const std::string& code);

// Writes `two` over the first two characters of the file at path, in place:
// the file is opened for reading and writing (never created), the two
// characters are written at its start and flushed; the rest is kept (a
// shorter file grows to two characters). The file itself is written, not a
// replacement for it, so a copy that may write the file but not its folder
// publishes its value, and the file keeps its owner and permissions. A file
// that cannot be opened, or is not a regular file, is not written; returns
// false then, or when the write failed.
bool write_stop_chars(const std::string& path, std::string_view two);

}  // namespace orb::shell
