// The layout of a dBase-format table as its header describes it: where each
// field lies in a record, how the null-flags bits map onto the fields, which
// memo file goes with the table. Parsing checks every number of the header
// against the file's size, so that reading the records cannot run past the
// file. Internal to formats/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "formats/dbf.h"

namespace orb::formats {

enum class memo_kind { none, dbt, fpt };

struct dbf_slot {
    uint32_t offset = 0;  // in the record, after the deletion mark
    uint32_t width = 0;
    char type = 'C';
    int null_bit = -1;    // bit in the null-flags field, -1 when not nullable
    int length_bit = -1;  // V / Q: bit set when the last byte holds the length
};

struct dbf_layout {
    dbf_table table;  // the header's facts; records empty
    uint32_t record_count = 0;
    uint32_t header_length = 0;
    uint32_t record_length = 0;
    std::vector<dbf_slot> slots;  // one per listed field
    int32_t null_flags_offset = -1;
    uint32_t null_flags_width = 0;
    memo_kind memo = memo_kind::none;  // which memo file the memo fields need
};

// The fixed part of the header, 32 bytes.
inline constexpr size_t dbf_prefix_size = 32;

// Reads the header length from the first 32 bytes (which must be there) after
// checking the version byte; the failure names the file.
result<uint32_t> dbf_header_length(const std::string& name, std::string_view prefix,
                                   uint64_t file_size);

// Parses the whole header (header_length bytes) of a file of file_size bytes.
// given, when set, is the code page to decode with whatever the header says.
result<dbf_layout> parse_dbf_header(const std::string& name, std::string_view header,
                                    uint64_t file_size, std::optional<codepage> given);

}  // namespace orb::formats
