// Type "U": an Excel 97-2003 workbook, one record per row (the first row
// included), columns in this order: code (text, up to 20), name (text, up
// to 50), price, a second price (not stored), discount, purchase price and
// guaranteed price (numbers with 2 decimals), staged as those columns are.
#include <cmath>
#include <cstdio>
#include <iostream>

#include "common/codepage.h"
#include "common/rounding.h"
#include "formats/xls_read.h"
#include "pricelist/import/import_fields.h"
#include "pricelist/import/import_format.h"
#include "pricelist/import/import_text.h"
#include "pricelist/screen/list_types.h"
#include "store/field_codec.h"

namespace orb::pricelist {

namespace {

// The list type: its letters and its table, a catalogue entry.
constexpr std::string_view letters = "U";
constexpr std::string_view table = "CENY_SU";

constexpr size_t columns = 7;

std::string cell_text(const formats::xls_cell& c, size_t width) {
    if (c.kind == formats::xls_cell::text) return utf8_left(c.text_value, width);
    if (c.kind != formats::xls_cell::number || !std::isfinite(c.number_value)) return {};
    char buf[64];
    const double x = c.number_value;
    if (x == std::floor(x) && std::fabs(x) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", x);
    else
        std::snprintf(buf, sizeof buf, "%.15g", x);
    return utf8_left(buf, width);
}

// A number staged with 2 decimals.
double cell_number(const formats::xls_cell& c) {
    double x = 0;
    if (c.kind == formats::xls_cell::number)
        x = c.number_value;
    else if (c.kind == formats::xls_cell::text)
        x = read_number(c.text_value);
    if (!std::isfinite(x)) return 0;
    return round_decimals(x, 2);
}

read_outcome read_u(std::string_view data, const read_env&, item_sink& out) {
    auto sheet = formats::read_xls_first_sheet_bytes(data, columns);
    if (!sheet) return {false, "Plik XLS ma błędny format - nie można go wczytać..."};
    for (const std::string& note : sheet->notes) std::clog << "U: " << note << '\n';
    out.total(sheet->rows.size());
    import_item it;
    const formats::xls_cell none;
    for (const auto& row : sheet->rows) {
        auto at = [&](size_t i) -> const formats::xls_cell& {
            return i < row.size() ? row[i] : none;
        };
        it.code = cell_text(at(0), 20);
        it.lookup = it.code;
        const double price = cell_number(at(2));
        field_writer w(it.fields);
        w.number("CENA", price);
        w.number("CENA_S", price);
        w.text("NAZWA") = cell_text(at(1), 50);
        w.number("CENA_T", cell_number(at(5)));
        w.number("CENA_G", cell_number(at(6)));
        w.number("RABAT", cell_number(at(4)));
        w.done();
        if (!out.unit(&it)) break;
    }
    return {};
}

}  // namespace

extern const import_format format_u{letters, table, "", false, "", 15, progress_kind::count_down,
                                    read_u,  false};

namespace {

constexpr column_spec grid_columns[] = {{"Oznaczenie", "KOD_PROD"}, {"Nazwa", "NAZWA"},
                                        {"Cena zak.", "CENA_T"},    {"Cena gwar.", "CENA_G"},
                                        {"Cena det.", "CENA"},      {"Rabat", "RABAT"}};

}  // namespace

extern const list_type_spec list_u{letters, table, false, grid_columns, &format_u};

}  // namespace orb::pricelist
