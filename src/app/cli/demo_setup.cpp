// The steps of the demo data folder.
#include "app/cli/demo_setup.h"

#include <filesystem>

#include "app/cli/demo_lists.h"
#include "app/cli/demo_parts.h"
#include "app/cli/demo_vehicles.h"
#include "common/atomic_file.h"
#include "shell/profile.h"
#include "shell/settings_groups.h"
#include "store/access.h"
#include "store/table.h"

namespace orb::cli::demo {

namespace fs = std::filesystem;
using shell::setting_value;

namespace {

constexpr uint64_t catalogue_seed = 20121228;
constexpr uint64_t substitutes_seed = 20120628;
constexpr uint64_t lists_seed = 114;
constexpr uint64_t vehicles_seed = 20240517;

bool fail(shell::context& ctx, const std::string& text) {
    ctx.note->message("Nic z tego...", text, msg_icon::stop, msg_buttons::ok, 0);
    return false;
}

bool save(shell::context& ctx, const char* variable) {
    status st = shell::save_group_of(ctx.settings, variable, ctx.cur_dir, ctx.sys_dir);
    return st ? true : fail(ctx, st.message());
}

// Appends every record of the table in one transaction; on any refusal the
// whole load is undone, so the table is either full or as it was.
template <class Records>
bool load_table(shell::context& ctx, const char* name, const Records& records) {
    store::database* db = store::use_container(ctx, ctx.glob_sys);
    if (!db) return fail(ctx, "Nie można otworzyć kontenera danych.");
    const std::string refused = std::string("Nie można zapisać tabeli ") + name + ".";
    // The tag indexes are built once after the load: far cheaper than
    // keeping three of them sorted row by row. They are dropped inside the
    // load's transaction, with the table held, so that an open of the table
    // never finds them missing and builds them first.
    bool ok = db->begin();
    {
        auto t = ok ? db->open(name, store::access::exclusive) : nullptr;
        ok = t != nullptr && db->suspend_tag_indexes(name);
        for (auto it = records.begin(); ok && it != records.end(); ++it)
            ok = t->append(*it) && !ctx.ending;
    }
    ok = ok && db->commit();
    if (!ok) db->rollback();
    ok = db->rebuild_tag_indexes(name) && ok;
    return ok ? true : fail(ctx, refused);
}

}  // namespace

std::string demo_profile_source() {
    return R"({
  "customer_number": 100234,
  "supplier_lines": ["Dravel Dystrybucja Części Sp. z o.o.", "ul. Przemysłowa 12",
                     "00-950 Warszawa"],
  "customer_lines": ["Auto-Serwis", "Demo", "ul. Lipowa 5", "30-001 Kraków"],
  "ftp": {"host": "127.0.0.1", "port": 2121, "folder": "/kat/", "user": "demo",
          "password": "demo", "tls": false},
  "operators": [
    {"code": "ADM", "password": "ADMIN1", "first_name": "Anna", "surname": "Nowak"},
    {"code": "JK", "password": "JK2026", "first_name": "Jan", "surname": "Kowalski"},
    {"code": "MW", "password": "MAG123", "first_name": "Małgorzata", "surname": "Wiśniewska"}
  ],
  "command_password": "SERWIS"
})";
}

bool make_folders(shell::context& ctx) {
    for (const char* sub : {"import", "ask_ans", "temp", sample_folder}) {
        std::error_code ec;
        fs::create_directories(fs::path(ctx.sys_dir) / sub, ec);
        if (ec) return fail(ctx, "Nie można utworzyć folderu " + ctx.sys_dir + sub + ".");
    }
    return true;
}

bool issue_profile(shell::context& ctx) {
    auto p = shell::profile_from_source(demo_profile_source());
    if (!p) return fail(ctx, p.message());
    status st = shell::save_profile(ctx.sys_dir, *p);
    if (!st) return fail(ctx, st.message());
    ctx.profile = std::move(*p);
    ctx.profile_loaded = true;
    return true;
}

bool write_sample_lists(shell::context& ctx) {
    const std::string folder = ctx.sys_dir + sample_folder + "/";
    for (const sample_list& l : make_sample_lists(sample_list_records, lists_seed)) {
        status st = write_file_atomic(folder + l.file, l.bytes);
        if (!st) return fail(ctx, st.message());
        const std::string n = std::to_string(l.number);
        auto& s = ctx.settings;
        s.set("cen_naz" + n, setting_value::of_text(l.name));
        s.set("cen_src" + n, setting_value::of_text(folder));
        s.set("cen_plk" + n, setting_value::of_text(l.file));
        s.set("cen_frm" + n, setting_value::of_text(l.type));
        s.set("cen_wal" + n, setting_value::of_text(l.currency));
        s.set("cen_dst" + n, setting_value::of_number(l.supplier));
        s.set("cen_trg" + n, setting_value::of_text(l.table));
    }
    ctx.settings.set("cen_dst0", setting_value::of_number(100));
    return save(ctx, "cen_naz0");
}

bool save_other_settings(shell::context& ctx) {
    static const char* const currencies[][2] = {
        {"EUR", "euro"},           {"USD", "dolar amerykański"}, {"CHF", "frank szwajcarski"},
        {"GBP", "funt szterling"}, {"CZK", "korona czeska"},     {"SEK", "korona szwedzka"},
    };
    int slot = 1;
    for (const auto& c : currencies) {
        ctx.settings.set("wal_k" + std::to_string(slot), setting_value::of_text(c[0]));
        ctx.settings.set("wal_n" + std::to_string(slot), setting_value::of_text(c[1]));
        ++slot;
    }
    return save(ctx, "wal_k1") && save(ctx, "scr_h") && save(ctx, "akt_uzup") &&
           save(ctx, "ces_m_1");
}

bool fill_catalogue(shell::context& ctx) {
    ctx.note->wait("Generowanie katalogu demonstracyjnego, czekaj...");
    const auto items = make_catalogue(catalogue_items, catalogue_seed);
    std::vector<store::record> rows;
    rows.reserve(items.size());
    for (const auto& it : items) rows.push_back(to_record(it));
    bool ok = load_table(ctx, "CENY_XX", rows);
    if (ok) {
        std::vector<store::record> pairs;
        for (const auto& [code, sub] : make_substitutes(items, substitutes_seed))
            pairs.push_back({{"KOD_PROD", code}, {"KOD_PROD_Z", sub}});
        ok = load_table(ctx, "ZAMIEN", pairs);
    }
    ctx.note->wait_clear();
    ctx.areas.close_all();
    return ok;
}

bool fill_vehicles(shell::context& ctx) {
    const vehicle_data d = make_vehicles(demo_vehicle_count, vehicles_seed);
    const bool ok = load_table(ctx, "POJAZDY", d.pojazdy) && load_table(ctx, "ZRODLA", d.zrodla) &&
                    load_table(ctx, "BAZA_SPS", d.baza_sps);
    ctx.areas.close_all();
    return ok;
}

bool name_data_folder(shell::context& ctx) {
    std::string dir = ctx.sys_dir;
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    ctx.settings.set("sys_dir", setting_value::of_text(dir));
    return save(ctx, "sys_dir");
}

}  // namespace orb::cli::demo
