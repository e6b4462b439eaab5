// An in-memory table of the catalogue's structure for the fuzz targets that
// write into one: created with every tag of the catalogue and opened
// shared. Any failure is a fault of the engine: the target aborts.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "store/catalogue.h"
#include "store/database.h"
#include "store/table.h"

namespace orb::fuzz {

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
