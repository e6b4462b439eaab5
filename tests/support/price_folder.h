// A data folder for the price-list tests: a container holding the ten list
// tables, TAB_KUR and ZAMIEN exactly as the catalogue defines them (fields
// and tags), the settings at their defaults, and helpers that add list
// items, rates and substitute pairs through the table engine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/error_sink.h"
#include "shell/context.h"
#include "shell/settings_groups.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/table.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/catalogued_tables.h"

namespace orb::test {

struct price_folder {
    temp_dir dir;
    recording_notifier note;
    null_error_sink errors;
    fixed_clock clock{date_time{2012, 7, 2, 9, 0, 0}};
    shell::context ctx;

    price_folder() {
        ctx.sys_dir = dir.str() + "/";
        ctx.cur_dir = dir.str() + "/";
        ctx.note = &note;
        ctx.errors = &errors;
        ctx.clock = &clock;
        ctx.glob_open = "NOSELECT";
        ctx.glob_vat_a = 23;
        for (const auto& g : shell::settings_groups()) shell::set_group_defaults(ctx.settings, g);
        auto made = store::database::open_container(ctx.sys_dir, "CEN", store::access::exclusive,
                                                    true, errors);
        EXPECT_TRUE(made);
        if (made) orb::test::create_catalogued(*made, {"CENY_XX", "CENY_NS", "CENY_PG", "CENY_MB", "CENY_DB", "CENY_SB",
                                 "CENY_MZ", "CENY_VL", "CENY_SU", "CENY_FI", "TAB_KUR", "ZAMIEN"});
    }

    store::database& db() {
        store::database* d = store::use_container(ctx, "CEN");
        if (!d) throw std::runtime_error("no container");
        return *d;
    }

    // Appends records to a container table through a cursor of its own.
    void add(const std::string& table, const std::vector<store::record>& records) {
        auto t = db().open(table, store::access::shared);
        ASSERT_TRUE(t) << table;
        db().begin();
        for (const auto& r : records) ASSERT_TRUE(t->append(r)) << table;
        db().commit();
    }

    void add_rate(const std::string& code, date_time day, double kurs_sr,
                  const std::string& tabela) {
        add("TAB_KUR",
            {{{"WALUTA", code}, {"DATA", day}, {"TABELA", tabela}, {"KURS_SR", kurs_sr}}});
    }

    void set(const std::string& name, const std::string& text) {
        ctx.settings.set(name, shell::setting_value::of_text(text));
    }
    void set_number(const std::string& name, double n) {
        ctx.settings.set(name, shell::setting_value::of_number(n));
    }
};

}  // namespace orb::test
