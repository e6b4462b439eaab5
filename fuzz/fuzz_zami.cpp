// Fuzzes the substitutes import over arbitrary bytes taken as the ".DBF" of a
// substitutes pair: the table is read and its pairs merged into an in-memory
// ZAMIEN of the catalogue's structure. Nothing may crash or read past the
// input; a failure must say why; ZAMIEN gains exactly the pairs counted as
// added, never more than were read, and no pair twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_tables.h"
#include "pricelist/update/read_zami.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto reader = fuzz::dbf_of_bytes("FUZZ_ZAMI.DBF", bytes);
    if (!reader) return 0;
    fuzz::memory_database memory;
    auto zamien = fuzz::catalogued_table(*memory.db, "ZAMIEN");
    pricelist::zami_counts counts;
    const status st = pricelist::merge_zami(*zamien, *reader, counts, 3);
    if (!st && st.message().empty()) std::abort();
    if (counts.added + counts.present > counts.read) std::abort();
    if (zamien->reccount() != counts.added) std::abort();
    std::set<std::string> pairs;
    zamien->set_order(0);
    for (zamien->go_top(); !zamien->eof(); zamien->skip())
        if (!pairs.insert(zamien->text("KOD_PROD") + zamien->text("KOD_PROD_Z")).second)
            std::abort();
    return 0;
}
