// Fuzzes the dBase-format reader over arbitrary bytes: the first two bytes
// (little-endian) give the length of the table part, the rest is the memo
// file. Reading must never crash or read past either buffer, and what it
// reads must hold together: one value per field in every record, and no more
// records than the table's bytes can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "formats/dbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t n = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    std::string_view all(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string_view table = all.substr(0, n);
    std::optional<std::string_view> memo;
    if (n < all.size()) memo = all.substr(n);
    auto t = orb::formats::read_dbf_bytes("FUZZ.DBF", table, memo);
    if (!t.ok()) {
        if (t.message().empty()) std::abort();
        return 0;
    }
    if (t->records.size() > table.size()) std::abort();
    for (const auto& r : t->records)
        if (r.values.size() != t->fields.size()) std::abort();
    return 0;
}
