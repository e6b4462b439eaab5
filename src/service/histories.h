// The service histories that came back: answer files (records with the text
// field linia) named stamp (14 digits) + "_" + 6 + "_" + 6 characters +
// ".anh", kept in the data folder's "import/" and never deleted there.
//
// read_history takes one file: a document that is not an answer (empty,
// binary, not well-formed, an encoding other than Windows-1250 or UTF-8), one
// without a single line, or a file over max_history_bytes is no history and
// the answer says why. The VIN is the first 17 characters of the first line
// only; the time of registration comes from the first 14 digits of the file
// name (empty when they are no stamp); the info is every line in order,
// each on a line of its own.
//
// history_list rebuilds the list from every "import/*.anh" in name order
// (the order of their stamps): a file that is no history is left out of the
// list and kept; what was left out, and why, comes back beside the list.
// Answers read before stay listed on every later rebuild, since their copies
// stay in "import/".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/clock.h"
#include "common/result.h"
#include "shell/context.h"

namespace orb::service {

inline constexpr const char* history_mask = "??????????????_??????_??????.anh";
inline constexpr std::uintmax_t max_history_bytes = 8u << 20;
// What the screen shows of one history at most (characters).
inline constexpr size_t max_shown_chars = 100000;

struct history_row {
    std::string vin;     // 17 characters at most
    date_time time_rej;  // from the file name
    std::string plik;    // "import/" + the file name
    std::string info;    // the lines, each followed by "\n"
};

result<history_row> read_history(const std::string& path, const std::string& name);
// The same for the bytes of a file of that name (what read_history reads).
result<history_row> read_history_bytes(std::string_view bytes, const std::string& name);

struct left_out {
    std::string name;  // the file name in "import/"
    std::string why;
};

struct history_list {
    std::vector<history_row> rows;
    std::vector<left_out> skipped;
};

history_list list_histories(const shell::context& ctx);

// The info as the screen shows it: cut after max_shown_chars characters
// with a line saying so.
std::string shown_info(const std::string& info);
// One line for the grid: the line breaks as blanks, cut to n characters.
std::string info_line(const std::string& info, size_t n);

}  // namespace orb::service
