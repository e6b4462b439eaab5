// Fuzzes the readers of the vehicle catalogue delivery over arbitrary bytes
// taken as each of its files: the makes, and the models, versions, equipment
// and stock appended to in-memory tables of the catalogue's structure.
// Nothing may crash or read past the input; a failure must say why; a file
// read whole appends exactly the records it counted, and every record it
// appended is one the table holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "common/error_sink.h"
#include "fuzz_tables.h"
#include "vehicles/catalogue_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto makes = vehicles::read_makes(bytes);
    if (!makes.ok() && makes.message().empty()) std::abort();

    // The tables are made once; each run empties them first.
    struct tables {
        null_error_sink sink;
        std::unique_ptr<store::database> db = store::database::open_memory(sink);
        std::unique_ptr<store::table> t[4];
        tables() {
            if (!db) std::abort();
            const char* names[] = {"MODELE", "WERSJE", "WYPOSAZ", "POJAZDY"};
            for (int i = 0; i < 4; ++i) {
                fuzz::catalogued_table(*db, names[i]).reset();
                t[i] = db->open(names[i], store::access::exclusive);
                if (!t[i]) std::abort();
            }
        }
    };
    static tables tabs;
    using appender = status (*)(std::string_view, store::table&, int64_t&);
    const appender kinds[] = {vehicles::append_models, vehicles::append_versions,
                              vehicles::append_options, vehicles::append_stock};
    for (int i = 0; i < 4; ++i) {
        store::table& t = *tabs.t[i];
        if (!t.zap()) std::abort();
        int64_t appended = 0;
        const status st = kinds[i](bytes, t, appended);
        if (!st && st.message().empty()) std::abort();
        if (t.reccount() != appended) std::abort();
    }
    return 0;
}
