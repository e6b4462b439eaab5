// What the fuzz targets that write into tables share: an in-memory database,
// a table of the catalogue's structure in it (created with every tag of the
// catalogue and opened shared), and the dBase reader over the input's bytes.
// Any failure of the engine is a fault: the target aborts.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "common/error_sink.h"
#include "formats/dbf.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/table.h"

namespace orb::fuzz {

struct memory_database {
    null_error_sink sink;
    std::unique_ptr<store::database> db = store::database::open_memory(sink);
    memory_database() {
        if (!db) std::abort();
    }
};

// The reader of bytes as the table name; nullptr when it refuses them, and
// then its refusal must say why.
inline std::unique_ptr<formats::dbf_reader> dbf_of_bytes(const char* name, std::string_view bytes) {
    auto reader = formats::dbf_reader::open_bytes(name, bytes);
    if (!reader.ok()) {
        if (reader.message().empty()) std::abort();
        return nullptr;
    }
    return std::move(*reader);
}

inline std::unique_ptr<store::table> catalogued_table(store::database& db,
                                                      const std::string& name) {
    const auto def = store::find_table(name);
    if (!def) std::abort();
    store::table_def bare = *def;
    bare.tags.clear();
    if (!db.create_table(bare)) std::abort();
    for (const auto& t : def->tags)
        if (!db.create_tag(def->name, t)) std::abort();
    auto t = db.open(def->name, store::access::shared);
    if (!t) std::abort();
    return t;
}

}  // namespace orb::fuzz
