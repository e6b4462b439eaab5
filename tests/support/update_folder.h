// A data folder for the update imports: a container with the basic list
// CENY_XX and ZAMIEN (fields and tags of the catalogue), an "import" folder,
// and a run context over it with a recording notifier, the real error
// handler, a fixed clock and the akt_u settings at their defaults. Helpers
// write dBase tables and companions into "import" and read the list back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/error_sink.h"
#include "formats/dbf.h"
#include "shell/context.h"
#include "shell/error_handler.h"
#include "shell/settings_groups.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/table.h"
#include "support/catalogued_tables.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::test {

struct update_folder {
    temp_dir dir;
    recording_notifier note;
    null_error_sink sink;
    fixed_clock clock{date_time{2026, 3, 14, 10, 0, 0}};
    shell::context ctx;
    // The program's own error handler answers the steps' reports (the
    // sink above serves only the helpers that open the container here).
    shell::error_handler handler{ctx};

    update_folder() {
        ctx.sys_dir = dir.str() + "/";
        ctx.cur_dir = dir.str() + "/start/";
        std::filesystem::create_directories(ctx.cur_dir);
        std::filesystem::create_directories(ctx.sys_dir + "import");
        ctx.note = &note;
        ctx.errors = &handler;
        ctx.clock = &clock;
        shell::set_group_defaults(ctx.settings, *shell::find_group("AKT_UZUP.MEM"));
        auto db =
            store::database::open_container(ctx.sys_dir, "CEN", store::access::shared, true, sink);
        EXPECT_TRUE(db);
        if (!db) return;
        orb::test::create_catalogued(*db, {"CENY_XX", "ZAMIEN"});
    }

    std::unique_ptr<store::database> open() {
        return store::database::open_container(ctx.sys_dir, "CEN", store::access::shared, false,
                                               sink);
    }

    void add(const char* table, const store::record& r) {
        auto db = open();
        ASSERT_TRUE(db);
        auto t = db->open(table, store::access::shared);
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->append(r));
    }

    // Every live record of table in record order, field name -> value.
    std::vector<std::map<std::string, store::value>> rows(const char* table) {
        auto db = open();
        EXPECT_TRUE(db);
        if (!db) return {};
        return orb::test::live_rows(*db, table);
    }

    std::string import_path(const std::string& name) const {
        return ctx.sys_dir + "import/" + name;
    }

    void write_table(const std::string& name, const std::vector<formats::dbf_field>& fields,
                     const std::vector<formats::dbf_record>& records) {
        ASSERT_TRUE(formats::write_dbf(import_path(name), fields, records, codepage::cp1250,
                                       date_time{2026, 3, 1}));
    }

    void write_text(const std::string& name, const std::string& bytes) {
        dir.write("import/" + name, bytes);
    }
};

inline std::string trim_text(const store::value& v) {
    std::string s = std::get<std::string>(v);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace orb::test
