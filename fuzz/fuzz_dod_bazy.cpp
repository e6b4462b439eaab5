// Fuzzes the take-in of an old data folder: arbitrary bytes become the table
// file ZAMIEN.DBF of a private folder (the first two bytes, little-endian,
// give the length of the table part, the rest is its memo file ZAMIEN.FPT),
// which dod_bazy takes into an in-memory container; the same bytes are also
// loaded as a free table (the load behind open_dbf). Nothing may crash or
// read past the input; a failure must say why and leave no table behind; a
// table taken in holds no more records than the file's live ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "common/error_sink.h"
#include "formats/dbf.h"
#include "fuzz_temp_dir.h"
#include "store/database.h"
#include "store/dbf_load.h"
#include "store/store_context.h"
#include "store/table.h"
#include "store/verify.h"

namespace {

void write(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orb;
    if (size < 2) return 0;
    const std::string& dir = fuzz::temp_folder("dod_bazy");
    const size_t n = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    const std::string_view all(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string_view table = all.substr(0, n);
    std::optional<std::string_view> memo;
    if (n < all.size()) memo = all.substr(n);
    std::error_code ec;
    std::filesystem::remove(dir + "/ZAMIEN.FPT", ec);
    write(dir + "/ZAMIEN.DBF", table);
    if (memo) write(dir + "/ZAMIEN.FPT", *memo);

    null_error_sink sink;
    // The free-table load.
    if (auto t = formats::read_dbf_bytes("ZAMIEN.DBF", table, memo)) {
        auto temp = store::database::open_memory(sink);
        if (!temp) std::abort();
        if (auto loaded = store::load_dbf(*temp, *t, "FREE", store::access::shared))
            if (loaded->reccount() != static_cast<int64_t>(t->records.size())) std::abort();
    } else if (t.message().empty()) {
        std::abort();
    }

    // The take-in into a container.
    store::store_context ctx;
    ctx.errors = &sink;
    ctx.areas.set_container(store::database::open_memory(sink));
    store::database* db = ctx.areas.container();
    if (!db) std::abort();
    const status st = store::dod_bazy(ctx, dir);
    if (!st) {
        if (st.message().empty()) std::abort();
        if (db->has_table("ZAMIEN")) std::abort();
        return 0;
    }
    // A take-in that succeeded has the file's table in the container.
    if (!db->has_table("ZAMIEN")) std::abort();
    if (auto whole = formats::read_dbf(dir + "/ZAMIEN.DBF")) {
        int64_t live = 0;
        for (const auto& r : whole->records) live += r.deleted ? 0 : 1;
        auto t = db->open("ZAMIEN", store::access::shared);
        if (!t || t->reccount() > live) std::abort();
    }
    return 0;
}
