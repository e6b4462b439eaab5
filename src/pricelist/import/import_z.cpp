// Type "Z": fixed-width lines of 84 characters.
//   1-19 date and time of the price (YYYY.MM.DD hh:mm:ss), 23-34 code,
//   36-60 name, 62-72 retail price, 74-84 purchase price.
// A record whose two prices are both 0 is skipped.
#include <cstdio>

#include "pricelist/import/import_fields.h"
#include "pricelist/import/import_format.h"
#include "pricelist/import/import_text.h"
#include "pricelist/screen/list_types.h"

namespace orb::pricelist {

namespace {

// The list type: its letters and its table, a catalogue entry.
constexpr std::string_view letters = "Z";
constexpr std::string_view table = "CENY_MZ";

// "YYYY.MM.DD hh:mm:ss"; anything else is an empty date-time.
date_time price_time(std::string_view s) {
    date_time t;
    if (s.size() != 19) return t;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (s[i] < '0' || s[i] > '9') return t;
    if (s[4] != '.' || s[7] != '.' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return t;
    auto num = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    date_time r{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2)};
    if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31 || r.hour > 23 || r.minute > 59 ||
        r.second > 59 || r.year < 1)
        return t;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (r.day > days[r.month - 1]) return t;
    const bool leap = (r.year % 4 == 0 && r.year % 100 != 0) || r.year % 400 == 0;
    if (r.month == 2 && r.day == 29 && !leap) return t;
    return r;
}

read_outcome read_z(std::string_view data, const read_env& env, item_sink& out) {
    out.total(count_lines(data));
    import_item it;
    for_each_line(data, [&](std::string_view l) {
        const double retail = read_number(cols(l, 62, 72));
        const double purchase = read_number(cols(l, 74, 84));
        if (retail == 0 && purchase == 0) return out.unit(nullptr);
        text_cols_into(it.code, l, 23, 34);
        it.lookup = it.code;
        field_writer w(it.fields);
        w.text_cols("NAZWA", l, 36, 60);
        w.number("CENA_T", purchase);
        w.number("CENA_D", retail);
        w.number("CENA", retail);
        w.number("VAT", env.glob_vat_a);
        w.stamp("TIME_CEN", price_time(cols(l, 1, 19)));
        w.done();
        return out.unit(&it);
    });
    return {};
}

}  // namespace

extern const import_format format_z{
    letters, table, "", false, "CENA_D", 12, progress_kind::count_down_grouped, read_z};

namespace {

constexpr column_spec grid_columns[] = {{"Oznaczenie", "KOD_PROD"},
                                        {"Nazwa", "NAZWA"},
                                        {"VAT", "VAT"},
                                        {"Cena zak.", "CENA_T"},
                                        {"Cena pop.", "CENA_OLD"},
                                        {"Cena det.", "CENA_D"},
                                        {"Wal.", "", column_kind::currency},
                                        {"Cena z VAT", "CENA_D", column_kind::gross_cena_d},
                                        {"Data ceny", "TIME_CEN", column_kind::date_of},
                                        {"Data akt.", "DATA_UPD"},
                                        {"Data rej.", "DATA_REJ"}};

}  // namespace

extern const list_type_spec list_z{letters, table, false, grid_columns, &format_z};

}  // namespace orb::pricelist
