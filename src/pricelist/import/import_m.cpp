// Type "M": blocks of 148 bytes (146 characters of data, CR LF).
//   1 flag, 2-19 code, 22-54 name, 55-79 foreign-language name, 88-101
//   retail price, 102-115 purchase price, 116-125 weight, 126-131 market
//   code, 132-137 and 138-143 packaging quantities, 144 fixed-price mark,
//   145-146 group. A blank name takes the foreign-language name. The list
//   is priced from CENA_D, so CENA is not written.
#include "pricelist/import/import_fields.h"
#include "pricelist/import/import_format.h"
#include "pricelist/import/import_text.h"
#include "pricelist/screen/list_types.h"

namespace orb::pricelist {

namespace {

// The list type: its letters and its table, a catalogue entry.
constexpr std::string_view letters = "M";
constexpr std::string_view table = "CENY_MB";

constexpr size_t block = 148;

read_outcome read_m(std::string_view data, const read_env&, item_sink& out) {
    import_item it;
    for (size_t at = 0; data.size() - at >= block; at += block) {
        const std::string_view b = data.substr(at, block);
        text_cols_into(it.code, b, 2, 19);
        it.lookup = it.code;
        field_writer w(it.fields);
        std::string& name = w.text("NAZWA");
        text_cols_into(name, b, 22, 54);
        if (name.empty()) text_cols_into(name, b, 55, 79);
        w.text_cols("NAZWA_BRD", b, 55, 79);
        w.text_cols("KOD", b, 1, 1);
        w.text_cols("GRUPA", b, 145, 146);
        w.number("PAKOW_1", read_number(cols(b, 132, 137)));
        w.number("PAKOW_2", read_number(cols(b, 138, 143)));
        w.number("CENA_D", read_number(cols(b, 88, 101)));
        w.number("CENA_T", read_number(cols(b, 102, 115)));
        w.number("WAGA", read_number(cols(b, 116, 125)));
        w.text_cols("KOD_MARKET", b, 126, 131);
        w.text_cols("WYMUSZ", b, 144, 144);
        w.done();
        if (!out.unit(&it)) break;
    }
    return {};
}

}  // namespace

extern const import_format format_m{letters, table, "", true, "CENA_D", 18, progress_kind::count_up,
                                    read_m};

namespace {

constexpr column_spec grid_columns[] = {{"Oznaczenie", "KOD_PROD"},
                                        {"Nazwa", "NAZWA"},
                                        {"Nazwa org.", "NAZWA_BRD"},
                                        {"Fl.", "KOD"},
                                        {"Cena zak.", "CENA_T"},
                                        {"Cena pop.", "CENA_OLD"},
                                        {"Cena det.", "CENA_D"},
                                        {"Grupa", "GRUPA"},
                                        {"Waga", "WAGA"},
                                        {"Kod mark.", "KOD_MARKET"},
                                        {"Pakow.1", "PAKOW_1"},
                                        {"Pakow.2", "PAKOW_2"},
                                        {"Fix.", "WYMUSZ"}};

}  // namespace

extern const list_type_spec list_m{letters, table, true, grid_columns, &format_m};

}  // namespace orb::pricelist
