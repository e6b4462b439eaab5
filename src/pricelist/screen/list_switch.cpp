#include "pricelist/screen/list_switch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/mask.h"
#include "common/paths.h"
#include "common/text.h"
#include "orders/substitute_list.h"
#include "store/access.h"

namespace orb::pricelist {

namespace fs = std::filesystem;

namespace {

constexpr int last_list = 4;
constexpr const char* info_mask = "??????????????_INFO.DBF";

std::string trim(std::string_view s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    const size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

bool blank(std::string_view s) {
    return trim(s).empty();
}

std::string setting(const shell::context& ctx, const std::string& name) {
    return ctx.settings.text(name);
}

// A 14-character stamp written YYYY.MM.DD hh:mm:ss (characters taken as they
// are, so two stamps compare the same way written as they do raw).
std::string stamp_text(std::string s) {
    s.resize(14, ' ');
    return s.substr(0, 4) + "." + s.substr(4, 2) + "." + s.substr(6, 2) + " " + s.substr(8, 2) +
           ":" + s.substr(10, 2) + ":" + s.substr(12, 2);
}

// The stamp of the first update description file in the folder "import", by
// name (the order a folder listing gives); "" when there is none.
std::string first_update_stamp(const std::string& sys_dir) {
    const fs::path dir = fs::path(sys_dir) / "import";
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (mask_match(info_mask, name) && it->is_regular_file(ec)) names.push_back(name);
    }
    if (names.empty()) return {};
    std::sort(names.begin(), names.end());
    return names.front().substr(0, 14);
}

// Opens the list table under CEN_ZEW in the area the alias has, or in the
// lowest free area, so that no other table of the session is closed.
bool open_list_table(shell::context& ctx, const std::string& table) {
    if (auto a = ctx.areas.area_of(cen_zew_alias))
        ctx.areas.select(*a);
    else
        ctx.areas.select(ctx.areas.lowest_free_area());
    return store::open_dbc(ctx, ctx.glob_sys, table, "S", cen_zew_alias);
}

}  // namespace

std::string list_caption(const shell::context& ctx, int n, double supplier) {
    if (n != 0) return "Cennik dostawcy nr: [" + strzero(supplier, 6) + "]";
    std::string c = "Cennik dostawcy: " + trim(ctx.profile.glob_adr1) + " " +
                    trim(ctx.profile.glob_adr2) + " " + trim(ctx.profile.glob_adr3) + "  nr: [" +
                    strzero(supplier, 6) + "]";
    const std::string akt_uzup = setting(ctx, "akt_uzup");
    if (!blank(akt_uzup)) c += "   Kod cennika: " + akt_uzup;
    return c;
}

std::array<list_button, 5> list_buttons(const shell::context& ctx) {
    std::array<list_button, 5> b;
    b[0].caption = setting(ctx, "cen_naz0");
    b[0].enabled = true;
    for (int i = 1; i <= last_list; ++i) {
        const std::string n = std::to_string(i);
        auto& button = b[static_cast<size_t>(i)];
        button.caption = "Cennik - " + n;
        button.shown = !blank(setting(ctx, "cen_frm" + n));
        button.enabled = button.shown && !blank(setting(ctx, "cen_trg" + n));
        if (button.enabled) button.caption = setting(ctx, "cen_naz" + n);
    }
    return b;
}

list_state list_switch(shell::context& ctx, int n) {
    list_state s;
    s.pole_num = n;
    if (n < 0 || n > last_list) {
        s.outcome = switch_outcome::out_of_range;
        return s;
    }
    s.query_enabled = n == 0;

    std::string currency;
    if (n == 0) {
        s.type_letter = "X";
        currency = "PLN";
        s.supplier = ctx.settings.number("cen_dst0");
    } else {
        const std::string k = std::to_string(n);
        s.type_letter = list_letter(ctx, n);
        s.folder = setting(ctx, "cen_src" + k);
        s.file = setting(ctx, "cen_plk" + k);
        currency = setting(ctx, "cen_wal" + k);
        s.supplier = ctx.settings.number("cen_dst" + k);
    }
    s.caption = list_caption(ctx, n, s.supplier);

    store::use_container(ctx, ctx.glob_sys);
    s.rate = rates::find_rate(ctx, currency);
    s.currency_label = s.rate.currency;
    s.rate_text = rates::rate_text(s.rate);
    s.rate_table_text = rates::rate_table_text(s.rate);
    ctx.glob_wal = s.rate.currency;
    s.vat = ctx.glob_vat_a;

    s.type = find_list_type(s.type_letter);
    if (!s.type) {
        s.outcome = switch_outcome::unknown_type;
        if (ctx.note)
            ctx.note->message(unknown_type_title, unknown_type_text, msg_icon::stop,
                              msg_buttons::ok, 0);
        return s;
    }

    if (!open_list_table(ctx, s.type->table)) {
        ctx.areas.close(cen_zew_alias);
        s.outcome = switch_outcome::cannot_open;
        if (ctx.note)
            ctx.note->message(cannot_open_title, cannot_open_text, msg_icon::stop, msg_buttons::ok,
                              0);
        return s;
    }
    // The grid starts in code order on the first item.
    if (store::table* t = ctx.areas.at(cen_zew_alias)) {
        t->set_order(1);
        t->go_top();
    }
    s.outcome = switch_outcome::shown;

    if (n == 0) {
        const std::string found = first_update_stamp(ctx.sys_dir);
        if (!found.empty()) {
            s.update_text = update_label_prefix + stamp_text(found);
            s.import_enabled = true;
        }
        s.import_green = found.empty() || stamp_text(found) != stamp_text(setting(ctx, "akt_uzup"));
    } else {
        std::string file = trim(s.file);
        s.source_path = fun_pth(s.folder) + file;
        std::error_code ec;
        s.import_enabled = !file.empty() && fs::is_regular_file(s.source_path, ec);
    }
    return s;
}

std::string list_letter(const shell::context& ctx, int n) {
    if (n == 0) return "X";
    if (n < 0 || n > last_list) return "";
    return setting(ctx, "cen_frm" + std::to_string(n));
}

bool switch_closes_list(const shell::context& ctx, int n) {
    return n < 0 || n > last_list || find_list_type(list_letter(ctx, n)) != nullptr;
}

bool open_screen_tables(shell::context& ctx) {
    for (const auto& [table, alias] :
         {std::pair{"TAB_KUR", "TAB_KUR"}, std::pair{"ZAMIEN", orders::zmm_alias}})
        if (!ctx.areas.used(alias) && !store::open_dbc(ctx, "CEN", table, "S", alias)) return false;
    return true;
}

}  // namespace orb::pricelist
