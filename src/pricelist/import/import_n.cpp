// Type "N": fixed-width lines of 201 characters, staged through IMP_NISC.
//   1-12 code, 13-24 first substitute, 26-37 second substitute, 39-58 name,
//   130-139 price in hundredths, 150-151 VAT rate; the rest is not stored.
#include "pricelist/import/import_fields.h"
#include "pricelist/import/import_format.h"
#include "pricelist/import/import_text.h"
#include "pricelist/screen/list_types.h"

namespace orb::pricelist {

namespace {

// The list type: its letters and its table, a catalogue entry.
constexpr std::string_view letters = "N";
constexpr std::string_view table = "CENY_NS";

read_outcome read_n(std::string_view data, const read_env&, item_sink& out) {
    out.total(count_lines(data));
    import_item it;
    for_each_line(data, [&](std::string_view l) {
        text_cols_into(it.code, l, 1, 12);
        it.lookup = it.code;
        field_writer w(it.fields);
        w.number("CENA", read_number(cols(l, 130, 139)) / 100);
        w.text_cols("NAZWA", l, 39, 58);
        w.text_cols("ZAMIEN_1", l, 13, 24);
        w.text_cols("ZAMIEN_2", l, 26, 37);
        w.number("VAT", read_number(cols(l, 150, 151)));
        w.done();
        return out.unit(&it);
    });
    return {};
}

}  // namespace

extern const import_format format_n{
    letters, table, "IMP_NISC", false, "", 12, progress_kind::count_down, read_n};

namespace {

constexpr column_spec grid_columns[] = {{"Oznaczenie", "KOD_PROD"},
                                        {"Nazwa", "NAZWA"},
                                        {"Zam.1", "ZAMIEN_1"},
                                        {"Zam.2", "ZAMIEN_2"},
                                        {"Cena", "CENA"},
                                        {"Kategoria", "KATEGOR"},
                                        {"VAT", "VAT"}};

}  // namespace

extern const list_type_spec list_n{letters, table, false, grid_columns, &format_n};

}  // namespace orb::pricelist
