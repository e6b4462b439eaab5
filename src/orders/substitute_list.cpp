#include "orders/substitute_list.h"

#include "common/codepage.h"
#include "orders/temp_table.h"

namespace orb::orders {

namespace {

constexpr const char* catalogue_alias = "CEN_ZEW";

store::table_def zt_def() {
    return {"ZT",
            {{"LICZ_PORZ", 'N', 6, 0}, {"KOD_PROD", 'C', 20, 0}, {"NAZWA", 'C', 50, 0}},
            {{"zt", "zt1", "kod_prod"}}};
}

// The catalogue name of code in the list on display, "" when it is not there.
std::string catalogue_name(store::table* cat, const std::string& code) {
    if (!cat) return "";
    const store::field_def* kod = cat->def().field("KOD_PROD");
    if (!kod || !cat->def().field("NAZWA") || !cat->set_order(1)) return "";
    const std::string key = upper(code);
    if (utf8_length(key) > static_cast<size_t>(kod->width)) return "";
    if (!cat->seek(utf8_pad(key, static_cast<size_t>(kod->width)))) return "";
    return rtrim(cat->text("NAZWA"));
}

}  // namespace

std::vector<substitute> build_substitutes(shell::context& ctx, const std::string& code) {
    std::vector<substitute> out;
    store::table* zt = recreate_temp(ctx, zt_def(), zt_alias);
    store::table* zmm = ensure_open(ctx, "ZAMIEN", zmm_alias);
    if (!zt || !zmm || !zmm->set_order(1)) return out;
    const std::string wanted = rtrim(code);
    if (wanted.empty() || utf8_length(wanted) > 20) return out;
    store::table* cat = ctx.areas.at(catalogue_alias);

    zt->set_order(1);
    int count = 1;
    if (zmm->seek(utf8_pad(wanted, 20))) {
        while (!zmm->eof() && rtrim(zmm->text("KOD_PROD")) == wanted) {
            const std::string sub = rtrim(zmm->text("KOD_PROD_Z"));
            if (!zt->seek(utf8_pad(sub, 20)))
                zt->append({{"LICZ_PORZ", double(count)}, {"KOD_PROD", sub}});
            ++count;
            zmm->skip(1);
        }
    }
    zt->set_order(1);
    zt->go_top();
    while (!zt->eof()) {
        const std::string name = catalogue_name(cat, rtrim(zt->text("KOD_PROD")));
        zt->replace("NAZWA", utf8_left(name, 50));
        out.push_back({static_cast<int>(zt->number("LICZ_PORZ")), rtrim(zt->text("KOD_PROD")),
                       rtrim(utf8_left(name, 50))});
        zt->skip(1);
    }
    zt->go_top();
    if (cat) cat->set_order(1);
    return out;
}

bool choose_substitute(shell::context& ctx, const substitute& s) {
    if (!s.in_catalogue()) {
        ctx.glob_kdp.clear();
        ctx.note->message(missing_title, missing_text, msg_icon::exclamation, msg_buttons::ok,
                          4000);
        return false;
    }
    ctx.glob_kdp = s.kod_prod;
    return true;
}

}  // namespace orb::orders
