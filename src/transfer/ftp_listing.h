// Reading what a server lists: machine-readable listings (one entry a line,
// "facts; name"), bare-name listings, size replies, and the rule that keeps
// a listed name a bare file name. Sizes are 64-bit: a file of 4 GiB or more
// keeps its full size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb::transfer {

struct listing_entry {
    std::string name;
    bool is_dir = false;
    std::optional<std::int64_t> size;  // empty when the server gave none
};

// A decimal byte count; empty for anything but 1..18 digits (no sign, no
// blanks), so a value that would overflow 64 bits is never wrapped.
std::optional<std::int64_t> parse_size(std::string_view digits);

// The size from a reply line "213 <bytes>"; empty for any other reply.
std::optional<std::int64_t> parse_size_reply(std::string_view line);

// A machine-readable listing (lines "fact=value;...; name"). Lines without
// the separating blank are skipped; the folder itself and its parent
// ("cdir", "pdir") are left out; "dir" is a directory, anything else a file.
std::vector<listing_entry> parse_mlsd(std::string_view body);

// A bare-name listing: one name a line, CR LF or LF, empty lines skipped.
std::vector<std::string> parse_nlst(std::string_view body);

// True when a listed name is a bare file name: not empty, not "." , no "/"
// or "\", no "..", no control characters. Other names never reach callers,
// who build local paths from them.
bool listing_name_ok(std::string_view name);

}  // namespace orb::transfer
