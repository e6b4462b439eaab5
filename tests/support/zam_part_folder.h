// A data folder for repair tests: a container holding ZAM_PART (fields and
// tags of the catalogue) with three records, the second marked deleted; more
// records on demand, and a way to spoil one page of the file as a crash or a
// failing disk would.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/error_sink.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/table.h"
#include "support/catalogued_tables.h"
#include "support/temp_dir.h"

namespace orb::test {

using store::access;

// Spoils the type byte of the middle leaf page of a b-tree (a table, or an
// index "TABLE#tag") in the closed container file of the data folder.
inline void damage_middle_leaf(const std::string& sys_dir, const std::string& btree) {
    null_error_sink sink;
    long long page = 0, page_size = 0;
    {
        auto db = store::database::open_container(sys_dir, "CEN", access::shared, false, sink);
        ASSERT_TRUE(db);
        std::vector<long long> leaves;
        bool header = true;
        ASSERT_TRUE(
            db->exec_sql("SELECT pageno FROM dbstat WHERE pagetype = 'leaf' AND "
                         "name = '" +
                             btree + "' ORDER BY pageno",
                         [&](const std::vector<std::string>& r) {
                             if (!header) leaves.push_back(std::stoll(r[0]));
                             header = false;
                         }));
        ASSERT_GE(leaves.size(), 3u) << btree;
        page = leaves[leaves.size() / 2];
        header = true;
        ASSERT_TRUE(db->exec_sql("PRAGMA page_size", [&](const std::vector<std::string>& r) {
            if (!header) page_size = std::stoll(r[0]);
            header = false;
        }));
    }
    // The last connection is closed, so everything is in the main file.
    std::fstream f(store::database::container_path(sys_dir, "CEN"),
                   std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f);
    f.seekp((page - 1) * page_size);
    f.put('\0');
    ASSERT_TRUE(f.good());
}

struct data_folder {
    test::temp_dir dir;
    std::string sys_dir = dir.str() + "/";
    null_error_sink sink;

    data_folder() {
        auto db = store::database::open_container(sys_dir, "CEN", access::shared, true, sink);
        EXPECT_TRUE(db);
        if (!db) return;
        orb::test::create_catalogued(*db, {"ZAM_PART"});
        auto t = db->open("ZAM_PART", access::shared);
        EXPECT_TRUE(t);
        if (!t) return;
        for (const char* kod : {"AAA-1", "BBB-2", "CCC-3"}) {
            EXPECT_TRUE(t->append({{"KOD_PROD", std::string(kod)},
                                   {"NAZWA", std::string("Część ") + kod},
                                   {"ILOSC", 2.5},
                                   {"DATA", date_time{2012, 6, 28}}}));
        }
        EXPECT_TRUE(t->go(2));
        EXPECT_TRUE(t->remove());
    }

    std::unique_ptr<store::database> open() {
        return store::database::open_container(sys_dir, "CEN", access::shared, false, sink);
    }

    // Appends records K00001 ... (after the first three), enough to spread
    // the table and its indexes over many pages.
    void add_many(int n) {
        auto db = open();
        ASSERT_TRUE(db);
        auto t = db->open("ZAM_PART", access::shared);
        ASSERT_TRUE(t);
        db->begin();
        char kod[16];
        for (int i = 1; i <= n; ++i) {
            std::snprintf(kod, sizeof kod, "K%05d", i);
            ASSERT_TRUE(t->append({{"KOD_PROD", std::string(kod)},
                                   {"NAZWA", std::string(40, 'x') + kod},
                                   {"LICZ_PORZ", double(i)},
                                   {"DATA", date_time{2012, 6, 28}}}));
        }
        db->commit();
    }

    // Spoils the middle leaf page of a b-tree (damage_middle_leaf above).
    void damage_middle_leaf(const std::string& btree) {
        orb::test::damage_middle_leaf(sys_dir, btree);
    }
};

// The integrity check's lines joined by ";" ("ok;" for a sound container);
// a container too damaged to be checked answers with the engine's failure.
inline std::string integrity(store::database& db) {
    std::string out;
    bool header = true;
    const status checked =
        db.exec_sql("PRAGMA integrity_check", [&](const std::vector<std::string>& r) {
            if (!header) out += r[0] + ";";
            header = false;
        });
    return checked ? out : "failed: " + checked.message();
}

}  // namespace orb::test
