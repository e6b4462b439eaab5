// Fuzzes the update import over arbitrary bytes: the first byte gives the
// length of the companion (the field names), the rest is the update table.
// The companion is parsed, the table read and merged into an in-memory basic
// list of the catalogue's structure. Nothing may crash or read past the
// input; a failure must say why, and the list may never hold more items
// than the table has records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_tables.h"
#include "pricelist/update/read_uzup.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb;
    if (size < 1) return 0;
    const size_t n = std::min<size_t>(data[0], size - 1);
    std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto fields = pricelist::parse_companion(all.substr(0, n));
    if (!fields.ok()) {
        if (fields.message().empty()) std::abort();
        return 0;
    }
    auto reader = fuzz::dbf_of_bytes("FUZZ_INFO.DBF", all.substr(n));
    if (!reader) return 0;
    fuzz::memory_database memory;
    auto ceny = fuzz::catalogued_table(*memory.db, "CENY_XX");
    pricelist::update_counts counts;
    status st = pricelist::merge_update(*ceny, *reader, *fields, counts);
    if (!st && st.message().empty()) std::abort();
    if (counts.added > counts.read || ceny->reccount() != counts.added) std::abort();
    return 0;
}
