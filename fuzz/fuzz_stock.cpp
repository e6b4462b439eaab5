// Fuzzes the stock step over arbitrary bytes taken as the ".dbf" of a stock
// pair, applied to an in-memory basic list of the catalogue's structure that
// holds the items 1 to 9. Nothing may crash or read past the input; a
// failure must say why; the list never gains or loses an item, and every
// row read is counted once, as applied or as unknown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_tables.h"
#include "pricelist/update/stock_apply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto reader = fuzz::dbf_of_bytes("FUZZ_STAN.DBF", bytes);
    if (!reader) return 0;
    fuzz::memory_database memory;
    auto ceny = fuzz::catalogued_table(*memory.db, "CENY_XX");
    constexpr int items = 9;
    for (int i = 1; i <= items; ++i)
        if (!ceny->append({{"INDEKS", double(i)}, {"KOD_PROD", "K" + std::to_string(i)}}))
            std::abort();
    pricelist::stock_counts counts;
    const status st = pricelist::apply_stock_table(*ceny, *reader, counts, 4);
    if (!st && st.message().empty()) std::abort();
    if (counts.applied + counts.unknown > counts.read) std::abort();
    if (st && counts.applied + counts.unknown != counts.read) std::abort();
    if (ceny->reccount() != items) std::abort();
    return 0;
}
