// A data folder for the order tests: a container with the order archive
// (ZAM_ARCH, ZAM_PART), the substitutes table ZAMIEN and the basic list
// CENY_XX as the catalogue defines them, a fixed clock, a recording notifier
// and an error sink that remembers every report.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/error_sink.h"
#include "shell/context.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/table.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"
#include "support/catalogued_tables.h"

namespace orb::test {

struct recording_sink : error_sink {
    std::vector<error_info> reports;
    error_action report(const error_info& e) override {
        reports.push_back(e);
        return error_action::resume;
    }
};

struct order_folder {
    temp_dir dir;
    recording_notifier note;
    recording_sink errors;
    fixed_clock clock{date_time{2012, 7, 2, 9, 0, 0}};
    shell::context ctx;

    order_folder() {
        ctx.sys_dir = dir.str() + "/";
        ctx.cur_dir = dir.str() + "/";
        ctx.note = &note;
        ctx.errors = &errors;
        ctx.clock = &clock;
        ctx.glob_open = "NOSELECT";
        auto made = store::database::open_container(ctx.sys_dir, "CEN", store::access::exclusive,
                                                    true, errors);
        EXPECT_TRUE(made);
        if (made) orb::test::create_catalogued(*made, {"ZAM_ARCH", "ZAM_PART", "ZAMIEN", "CENY_XX"});
    }

    store::database& db() {
        store::database* d = store::use_container(ctx, "CEN");
        if (!d) throw std::runtime_error("no container");
        return *d;
    }

    void add(const std::string& table, const std::vector<store::record>& records) {
        auto t = db().open(table, store::access::shared);
        ASSERT_TRUE(t) << table;
        for (const auto& r : records) ASSERT_TRUE(t->append(r)) << table;
    }

    // Rows of a container table as the engine holds them (deleted ones too).
    std::vector<store::record> rows(const std::string& table, int order = 0) {
        std::vector<store::record> out;
        auto t = db().open(table, store::access::shared);
        if (!t) return out;
        t->set_show_deleted(true);
        t->set_order(order);
        for (t->go_top(); !t->eof(); t->skip(1)) out.push_back(t->current());
        return out;
    }

    // The catalogue on display, open under CEN_ZEW as the price-list screen has it.
    void show_basic_list() { ASSERT_TRUE(store::open_dbc(ctx, "CEN", "CENY_XX", "S", "CEN_ZEW")); }

    std::string file(const std::string& type) { return ctx.sys_dir + "zam_akt_" + type + ".XLS"; }
};

inline const store::value* field(const store::record& r, const std::string& name) {
    for (const auto& f : r)
        if (f.name == name) return &f.v;
    return nullptr;
}
inline double num(const store::record& r, const std::string& name) {
    const store::value* v = field(r, name);
    return v && std::holds_alternative<double>(*v) ? std::get<double>(*v) : -999999;
}
inline std::string txt(const store::record& r, const std::string& name) {
    const store::value* v = field(r, name);
    if (!v || !std::holds_alternative<std::string>(*v)) return "<none>";
    std::string s = std::get<std::string>(*v);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
inline date_time when(const store::record& r, const std::string& name) {
    const store::value* v = field(r, name);
    return v && std::holds_alternative<date_time>(*v) ? std::get<date_time>(*v) : date_time{};
}

}  // namespace orb::test
