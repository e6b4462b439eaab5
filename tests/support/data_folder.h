// A run context over a fresh data folder, the base of the subsystems' test
// folders: a container "CEN" with the named tables exactly as the catalogue
// defines them (fields and tags), a recording notifier, an error sink of the
// test's choice and a fixed clock; helpers add records through the table
// engine and read a table back.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/error_sink.h"
#include "shell/context.h"
#include "store/access.h"
#include "store/database.h"
#include "store/table.h"
#include "support/catalogued_tables.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::test {

template <class Sink>
struct data_folder {
    temp_dir dir;
    recording_notifier note;
    Sink errors;
    fixed_clock clock{date_time{2012, 7, 2, 9, 0, 0}};
    shell::context ctx;

    explicit data_folder(std::initializer_list<const char*> tables) {
        ctx.sys_dir = dir.str() + "/";
        ctx.cur_dir = dir.str() + "/";
        ctx.note = &note;
        ctx.errors = &errors;
        ctx.clock = &clock;
        ctx.glob_open = "NOSELECT";
        auto made = store::database::open_container(ctx.sys_dir, "CEN", store::access::exclusive,
                                                    true, errors);
        EXPECT_TRUE(made);
        if (made) create_catalogued(*made, tables);
    }

    store::database& db() {
        store::database* d = store::use_container(ctx, "CEN");
        if (!d) throw std::runtime_error("no container");
        return *d;
    }

    // Appends records to a container table through a cursor of its own, in
    // one transaction.
    void add(const std::string& table, const std::vector<store::record>& records) {
        auto t = db().open(table, store::access::shared);
        ASSERT_TRUE(t) << table;
        db().begin();
        for (const auto& r : records) ASSERT_TRUE(t->append(r)) << table;
        db().commit();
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
};

}  // namespace orb::test
