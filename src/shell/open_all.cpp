// open_all and the seed currencies of TAB_KUR.
#include "shell/open_all.h"

#include "store/access.h"
#include "store/table.h"

namespace orb::shell {

namespace {

struct seed {
    const char* code;
    double rate;
};
constexpr seed seed_rates[] = {{"PLN", 1}, {"ZLP", 1}, {"EUR", 4}, {"USD", 3}};

bool open_one(context& ctx, const open_all_entry& e) {
    if (ctx.areas.used(e.alias)) return true;
    return store::open_dbc(ctx, ctx.glob_sys, e.table, "S", e.alias);
}

// Appends a record for every seed currency that has none, dated or not.
void seed_currencies(context& ctx) {
    store::table* t = ctx.areas.at("TAB_KUR");
    if (!t || !t->set_order(1)) return;
    for (const auto& s : seed_rates) {
        if (t->seek(s.code)) continue;
        t->append({{"WALUTA", std::string(s.code)},
                   {"KURS_KP", s.rate},
                   {"KURS_SP", s.rate},
                   {"KURS_KD", s.rate},
                   {"KURS_SD", s.rate},
                   {"KURS_SR", s.rate}});
    }
}

}  // namespace

const std::vector<open_all_entry>& open_all_tables() {
    static const std::vector<open_all_entry> tables = {
        {"TAB_KUR", "TAB_KUR", "TAB_KUR"}, {"ZAM_ARCH", "ZMA", "ZAM_ARCH"},
        {"ZAM_PART", "ZMP", "ZAM_PART"},   {"ZAM_POTW", "ZMW", "ZAM_POTW"},
        {"ZAMIEN", "ZMM", "ZAMIEN"},       {"ZRODLA", "SRC", "ZRODLA"},
        {"BAZA_SPS", "BSP", "baza_sps"},   {"BAZA_SRV", "BSR", "baza_srv"},
        {"POJAZDY", "PJK", "pojazdy"},     {"MODELE", "MD", "cennik"},
        {"WERSJE", "WR", "cennik"},        {"WYPOSAZ", "WP", "cennik"},
    };
    return tables;
}

bool open_all(context& ctx) {
    if (!store::use_container(ctx, ctx.glob_sys)) return false;
    const auto& tables = open_all_tables();
    for (size_t i = 0; i < tables.size(); ++i) {
        const auto& e = tables[i];
        if (ctx.ending) return false;
        ctx.glob_file = e.glob_file;
        if (!open_one(ctx, e)) return false;
        if (i == 0) seed_currencies(ctx);
    }
    ctx.glob_file = "cennik";
    return !ctx.ending;
}

}  // namespace orb::shell
