// A data folder for the price-list import: a container with every list
// table and the two staging tables (fields and tags of the catalogue), a
// "cenniki" folder for the supplier files, and a run context over it with a
// recording notifier (answering Yes unless told otherwise), a counting
// error sink and a fixed clock. Helpers configure a list, copy fixtures and
// read a table back keyed by code.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/error_sink.h"
#include "common/rounding.h"
#include "pricelist/import/import_cennika.h"
#include "shell/context.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/field_codec.h"
#include "store/table.h"
#include "support/catalogued_tables.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::test {

// An error sink that records every report and answers as told.
struct answering_sink : error_sink {
    error_action answer = error_action::resume;
    shell::context* ctx = nullptr;  // gets ending when the answer is end
    std::vector<error_info> reports;
    error_action report(const error_info& e) override {
        reports.push_back(e);
        if (answer == error_action::end && ctx) ctx->ending = true;
        return answer;
    }
};

using item_row = std::map<std::string, store::value>;

struct import_folder {
    temp_dir dir;
    recording_notifier note;
    answering_sink sink;
    fixed_clock clock{date_time{2026, 3, 14, 10, 30, 0}};
    shell::context ctx;

    import_folder() {
        ctx.sys_dir = dir.str() + "/";
        ctx.cur_dir = ctx.sys_dir;
        std::filesystem::create_directories(ctx.sys_dir + "cenniki");
        ctx.note = &note;
        ctx.errors = &sink;
        ctx.clock = &clock;
        ctx.glob_vat_a = 23;
        sink.ctx = &ctx;
        auto db =
            store::database::open_container(ctx.sys_dir, "CEN", store::access::shared, true, sink);
        EXPECT_TRUE(db);
        if (!db) return;
        orb::test::create_catalogued(
            *db, {"CENY_NS", "CENY_MZ", "CENY_VL", "CENY_PG", "CENY_MB", "CENY_DB", "CENY_SB",
                  "CENY_SU", "CENY_FI", "IMP_NISC", "IMP_SAAB"});
    }

    std::unique_ptr<store::database> open() {
        return store::database::open_container(ctx.sys_dir, "CEN", store::access::shared, false,
                                               sink);
    }

    // List n reads file (in the cenniki folder) in the format of letter.
    void set_list(int n, const std::string& letter, const std::string& file) {
        const std::string k = std::to_string(n);
        ctx.settings.set("cen_src" + k, shell::setting_value::of_text(ctx.sys_dir + "cenniki"));
        ctx.settings.set("cen_plk" + k, shell::setting_value::of_text(file));
        ctx.settings.set("cen_frm" + k, shell::setting_value::of_text(letter));
    }
    void copy_fixture(const std::string& name) {
        std::filesystem::copy_file(fixture("import/" + name), ctx.sys_dir + "cenniki/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void write_file(const std::string& name, const std::string& bytes) {
        dir.write("cenniki/" + name, bytes);
    }

    // Runs the import of list n answering the question with Yes.
    bool run(int n = 1) {
        note.answer(msg_answer::yes);
        return pricelist::import_cennika(ctx, n);
    }

    // The closing message's text, "" when there was none.
    std::string closing() const {
        for (const auto& m : note.messages())
            if (m.title == "Gotowe...") return m.text;
        return "";
    }

    void add(const char* table, const store::record& r) {
        auto db = open();
        ASSERT_TRUE(db);
        auto t = db->open(table, store::access::shared);
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->append(r));
    }

    // Every live record of table, by code without trailing blanks; codes
    // in record order in order_out when given.
    std::map<std::string, item_row> rows(const char* table,
                                         std::vector<std::string>* order_out = nullptr) {
        ctx.areas.close_all();  // the import's own cursors see the same file
        std::map<std::string, item_row> out;
        auto db = open();
        EXPECT_TRUE(db);
        if (!db) return out;
        auto t = db->open(table, store::access::shared);
        EXPECT_TRUE(t);
        if (!t) return out;
        for (t->go_top(); !t->eof(); t->skip()) {
            item_row m;
            for (const auto& f : t->current()) m[f.name] = f.v;
            std::string code = std::get<std::string>(m["KOD_PROD"]);
            while (!code.empty() && code.back() == ' ') code.pop_back();
            if (order_out) order_out->push_back(code);
            out[code] = std::move(m);
        }
        return out;
    }
};

// A field of a row as text: texts without trailing blanks, numbers with
// up to 3 decimals and no trailing zeros, dates as dtoc ("" when empty),
// date-times as ttoc.
inline std::string cell(const item_row& r, const std::string& field) {
    auto it = r.find(field);
    if (it == r.end()) return "(no field " + field + ")";
    const store::value& v = it->second;
    if (auto s = std::get_if<std::string>(&v)) {
        std::string t = *s;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
    if (auto d = std::get_if<double>(&v)) {
        std::string t = fixed_text(*d, 3);
        while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
            const bool point = t.back() == '.';
            t.pop_back();
            if (point) break;
        }
        return t;
    }
    if (auto d = std::get_if<date_time>(&v)) {
        if (d->year == 0) return "";
        return d->hour || d->minute || d->second ? store::ttoc_text(*d) : store::dtoc_text(*d);
    }
    return std::get<bool>(v) ? "T" : "F";
}

}  // namespace orb::test
