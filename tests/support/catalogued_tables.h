// Test data folders build their containers from the catalogue: these create
// the named catalogued tables with every tag, as members of the container,
// and read a table back as name -> value maps.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "store/catalogue.h"
#include "store/database.h"
#include "store/table.h"

namespace orb::test {

// Creates each named table of the catalogue in db, with its tags in order,
// and makes it a member of the container; each failure is a test failure.
inline void create_catalogued(store::database& db, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const auto def = store::find_table(name);
        EXPECT_TRUE(def) << name;
        if (!def) continue;
        store::table_def fields = *def;
        fields.tags.clear();
        EXPECT_TRUE(db.create_table(fields)) << name;
        for (const auto& tag : def->tags) EXPECT_TRUE(db.create_tag(name, tag)) << name;
        db.set_member(name, true);
    }
}

// Every live record of table in record order, field name -> value.
inline std::vector<std::map<std::string, store::value>> live_rows(store::database& db,
                                                                   const char* table) {
    std::vector<std::map<std::string, store::value>> out;
    auto t = db.open(table, store::access::shared);
    EXPECT_TRUE(t) << table;
    if (!t) return out;
    for (t->go_top(); !t->eof(); t->skip()) {
        std::map<std::string, store::value> m;
        for (const auto& f : t->current()) m[f.name] = f.v;
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace orb::test
