// Type "V": fixed-width lines of 124 characters.
//   1-12 first code, 13-20 second code, 21-38 name, 39-56 English name,
//   57-60 product group, 61-66 function group, 67-70 group, 71-81 volume
//   (comma price), 82-89 weight, 90-97 location, 98-103 and 104-109
//   packaging quantities, 110-114 unit, 115-124 net price (comma price).
// The code is the second code when it is not blank, else the first, trimmed;
// a blank code or a price of 0 skips the record.
#include "pricelist/import/import_fields.h"
#include "pricelist/import/import_format.h"
#include "pricelist/import/import_text.h"
#include "pricelist/screen/list_types.h"

namespace orb::pricelist {

namespace {

// The list type: its letters and its table, a catalogue entry.
constexpr std::string_view letters = "V";
constexpr std::string_view table = "CENY_VL";

// The last two characters of columns from..to (four of them) as the line
// holds them, blanks included, a short line padded with blanks.
void last_two(std::string& out, std::string_view l, size_t from, size_t to) {
    char four[4] = {' ', ' ', ' ', ' '};
    const std::string_view c = cols(l, from, to);
    for (size_t i = 0; i < c.size() && i < 4; ++i) four[i] = c[i];
    decode_into(out, std::string_view(four + 2, 2), codepage::cp1250);
}

read_outcome read_v(std::string_view data, const read_env& env, item_sink& out) {
    out.total(count_lines(data));
    import_item it;
    for_each_line(data, [&](std::string_view l) {
        const std::string_view second = cols(l, 13, 20);
        const std::string_view code = trim_view(is_blank(second) ? cols(l, 1, 12) : second);
        const double price = read_comma_number(cols(l, 115, 124));
        if (code.empty() || price == 0) return out.unit(nullptr);
        decode_into(it.code, code, codepage::cp1250);
        it.lookup = it.code;
        field_writer w(it.fields);
        w.text_cols("NAZWA", l, 21, 38);
        w.text_cols("NAZWA_ENG", l, 39, 56);
        w.number("CENA", price);
        w.number("VAT", env.glob_vat_a);
        w.number("PAKOW_1", read_number(cols(l, 98, 103)));
        w.number("PAKOW_2", read_number(cols(l, 104, 109)));
        w.text_cols("JEDN_MIARY", l, 110, 114);
        w.number("OBJETOSC", read_comma_number(cols(l, 71, 81)));
        w.number("WAGA", read_number(cols(l, 82, 89)));
        // The groups are the last characters of their columns as the line
        // holds them (blanks included).
        last_two(w.text("GRUPA"), l, 67, 70);
        w.text_cols("GRUPA_FN", l, 61, 66);
        last_two(w.text("GRUPA_PRD"), l, 57, 60);
        w.text_cols("LOKAL", l, 90, 97);
        w.done();
        return out.unit(&it);
    });
    return {};
}

}  // namespace

extern const import_format format_v{
    letters, table, "", false, "CENA", 20, progress_kind::count_down_grouped, read_v};

namespace {

constexpr column_spec grid_columns[] = {
    {"Oznaczenie", "KOD_PROD"}, {"Nazwa", "NAZWA"},          {"Nazwa org.", "NAZWA_ENG"},
    {"Grupa", "GRUPA"},         {"Grupa prd.", "GRUPA_PRD"}, {"Grupa fn.", "GRUPA_FN"},
    {"Objęt.cm3", "OBJETOSC"},  {"Waga gram", "WAGA"},       {"Pakow.1", "PAKOW_1"},
    {"Pakow.2", "PAKOW_2"},     {"Cena netto", "CENA"},      {"Jedn.m.", "JEDN_MIARY"}};

}  // namespace

extern const list_type_spec list_v{letters, table, false, grid_columns, &format_v};

}  // namespace orb::pricelist
