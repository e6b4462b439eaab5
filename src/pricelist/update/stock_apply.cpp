#include "pricelist/update/stock_apply.h"

#include <cmath>
#include <optional>

#include "common/codepage.h"
#include "common/rounding.h"
#include "orders/bad_files.h"
#include "pricelist/screen/work_table.h"
#include "pricelist/update/dbf_field_value.h"
#include "store/field_codec.h"
#include "store/key_expr.h"

namespace orb::pricelist {

namespace {

std::optional<size_t> field_index(const std::vector<formats::dbf_field>& fields,
                                  std::string_view name) {
    for (size_t i = 0; i < fields.size(); ++i)
        if (upper(fields[i].name) == name) return i;
    return std::nullopt;
}

constexpr const char* stock_kind = "stany i ceny";

double number_at(const formats::dbf_record& r, std::optional<size_t> i) {
    return i && *i < r.values.size() ? dbf_number(r.values[*i]) : 0.0;
}

}  // namespace

status apply_stock_table(store::table& ceny, formats::dbf_reader& stock, stock_counts& counts,
                         int batch) {
    const auto& src = stock.header().fields;
    const auto ix_indeks = field_index(src, "INDEKS");
    if (!ix_indeks) return status::failure("Tabela " + stock.header().path + " nie ma pola INDEKS");
    const auto ix_stan = field_index(src, "STAN");
    const auto ix_cena = field_index(src, "CENA");
    const store::table_def& def = ceny.def();
    if (def.tags.size() < 3 || !def.field("INDEKS"))
        return status::failure("Tabela " + def.name + " nie ma struktury cennika podstawowego");
    auto key = store::key_expr::parse(def.tags[2].expr, def);
    if (!key) return key.error();
    std::vector<store::value> key_values;
    size_t indeks_pos = 0;
    for (size_t i = 0; i < def.fields.size(); ++i) {
        key_values.push_back(store::blank_value(def.fields[i]));
        if (def.fields[i].name == "INDEKS") indeks_pos = i;
    }
    if (!ceny.set_order(3)) return status::failure("Brak znacznika indeksu tabeli " + def.name);

    store::database& db = ceny.db();
    db.begin();
    int in_batch = 0;
    status outcome = status::success();
    formats::dbf_record rec;
    while (stock.next(rec)) {
        if (rec.deleted) continue;
        ++counts.read;
        const double indeks = std::round(number_at(rec, ix_indeks));
        // An index wider than the list's field cannot be an item of it.
        if (indeks == 0 || std::fabs(indeks) >= 1e8) {
            ++counts.unknown;
            continue;
        }
        key_values[indeks_pos] = indeks;
        if (!ceny.seek(key->eval(key_values))) {
            ++counts.unknown;
            continue;
        }
        const double stan = round_decimals(number_at(rec, ix_stan), 3) / 1000;
        const double cena = round_decimals(number_at(rec, ix_cena), 2) / 1000;
        if (!ceny.replace({{"STAN", stan}, {"CENAS", cena}, {"CENA", cena}})) {
            outcome = status::failure("Nie zapisano stanu pozycji o indeksie " +
                                      std::to_string(static_cast<long long>(indeks)));
            break;
        }
        ++counts.applied;
        if (++in_batch >= batch) {
            db.commit();
            db.begin();
            in_batch = 0;
        }
    }
    db.commit();
    if (outcome && !stock.error()) outcome = stock.error();
    return outcome;
}

bool apply_stock(orb::shell::context& ctx, const std::string& path) {
    // The companion goes with the table wherever the table goes.
    const std::string companion = path.size() > 4 ? path.substr(0, path.size() - 4) + ".drl" : "";
    auto reader = formats::dbf_reader::open(path);
    if (!reader || !field_index((*reader)->header().fields, "INDEKS")) {
        const std::string why =
            reader ? "Tabela " + path + " nie ma pola INDEKS" : reader.message();
        orders::set_aside(ctx, {path, companion}, stock_kind, why);
        return false;
    }
    work_table ceny(ctx, "CENY_XX", "STN_CEN");
    if (!ceny.get()) return false;
    stock_counts counts;
    status st = apply_stock_table(*ceny.get(), **reader, counts);
    // A table that breaks off is the supplier's file (the rows before stay
    // applied); a refused write has been reported by the engine.
    if (!(*reader)->error())
        orders::set_aside(ctx, {path, companion}, stock_kind, (*reader)->error().message());
    return st.ok();
}

}  // namespace orb::pricelist
