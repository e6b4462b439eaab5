// A data folder for the transfer tests: a real FTP server (the supplier's)
// whose shared folder is "dane/" and whose customer folder is
// "dane/000123/", and a run context whose profile points at it (customer
// 123) over a container with the basic list, ZAMIEN and the order archive
// tables, an "import" folder, the settings at their defaults, a recording
// notifier, the real error handler and a fixed clock. Helpers put files on
// the server and read the tables back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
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
#include "support/ftp_server.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::test {

struct transfer_folder {
    ftp_server server;
    temp_dir dir;
    recording_notifier note;
    null_error_sink sink;
    fixed_clock clock{date_time{2026, 3, 14, 10, 30, 0}};
    shell::context ctx;
    // The program's own error handler answers the steps' reports (the
    // sink above serves only the helpers that open the container here).
    shell::error_handler handler{ctx};

    explicit transfer_folder(ftp_server_options opts = {}) : server(opts) {
        ctx.sys_dir = dir.str() + "/";
        ctx.cur_dir = dir.str() + "/start/";
        std::filesystem::create_directories(ctx.cur_dir);
        std::filesystem::create_directories(ctx.sys_dir + "import");
        std::filesystem::create_directories(server.home().path() / "dane" / "000123");
        ctx.note = &note;
        ctx.errors = &handler;
        ctx.clock = &clock;
        ctx.glob_open = "NOSELECT";
        for (const auto& g : shell::settings_groups()) shell::set_group_defaults(ctx.settings, g);
        ctx.profile_loaded = true;
        server.sign_in(ctx.profile, "dane/");
        auto db =
            store::database::open_container(ctx.sys_dir, "CEN", store::access::shared, true, sink);
        EXPECT_TRUE(db);
        if (!db) return;
        orb::test::create_catalogued(*db,
                                     {"CENY_XX", "ZAMIEN", "ZAM_ARCH", "ZAM_PART", "ZAM_POTW"});
    }

    std::unique_ptr<store::database> open() {
        return store::database::open_container(ctx.sys_dir, "CEN", store::access::shared, false,
                                               sink);
    }

    void add(const char* table, const std::vector<store::record>& records) {
        auto db = open();
        ASSERT_TRUE(db);
        auto t = db->open(table, store::access::shared);
        ASSERT_TRUE(t);
        for (const auto& r : records) ASSERT_TRUE(t->append(r));
    }

    // Every live record of table in record order, field name -> value.
    std::vector<std::map<std::string, store::value>> rows(const char* table) {
        auto db = open();
        EXPECT_TRUE(db);
        if (!db) return {};
        return orb::test::live_rows(*db, table);
    }

    // A path below the server's home ("dane/x.dbf").
    std::filesystem::path remote(const std::string& name) const {
        return server.home().path() / name;
    }
    std::filesystem::path local(const std::string& name) const {
        return std::filesystem::path(ctx.sys_dir) / name;
    }

    void put_table(const std::string& name, const std::vector<formats::dbf_field>& fields,
                   const std::vector<formats::dbf_record>& records) {
        ASSERT_TRUE(formats::write_dbf(remote(name).string(), fields, records, codepage::cp1250,
                                       date_time{2026, 3, 1}));
    }
    void put_text(const std::string& name, const std::string& bytes) {
        server.home().write(name, bytes);
    }
};

inline std::string trimmed(const store::value& v) {
    std::string s = std::get<std::string>(v);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

inline double number_of(const std::map<std::string, store::value>& r, const char* f) {
    return std::get<double>(r.at(f));
}

}  // namespace orb::test
