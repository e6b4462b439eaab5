// Types "P" and "C": blocks of 270 bytes (268 characters of data, CR LF).
//   1-18 code, 22-46 foreign-language name, 47-71 name, 72-77 quantity,
//   78-89 weight in thousandths, 90-101 price (comma price), 102-106 market
//   code, 107-108 discount, 122 flag, 123-140 substitute code, 267-268 group.
// Codes and substitute codes lose a leading "0000". Reading stops at the
// first block that comes short.
#include <algorithm>

#include "pricelist/import/import_fields.h"
#include "pricelist/import/import_format.h"
#include "pricelist/import/import_text.h"
#include "pricelist/screen/list_types.h"

namespace orb::pricelist {

namespace {

// The list type: its letters and its table, a catalogue entry.
constexpr std::string_view letters = "PC";
constexpr std::string_view table = "CENY_PG";

constexpr size_t block = 270;

// Columns from..to as text_cols gives them, less a leading "0000".
void without_zeros(std::string& out, std::string_view b, size_t from, size_t to) {
    std::string_view s = rtrim_view(cols(b, from, to));
    if (s.starts_with("0000")) s.remove_prefix(4);
    decode_into(out, s, codepage::cp1250);
}

// The last four characters of columns from..to without trailing blanks.
void last_four(std::string& out, std::string_view b, size_t from, size_t to) {
    std::string_view s = rtrim_view(cols(b, from, to));
    if (s.size() > 4) s.remove_prefix(s.size() - 4);
    decode_into(out, s, codepage::cp1250);
}

read_outcome read_p(std::string_view data, const read_env&, item_sink& out) {
    import_item it;
    for (size_t at = 0; data.size() - at >= block; at += block) {
        const std::string_view b = data.substr(at, block);
        without_zeros(it.code, b, 1, 18);
        it.lookup = it.code;
        field_writer w(it.fields);
        w.text_cols("NAZWA", b, 47, 71);
        w.text_cols("NAZWA_BRD", b, 22, 46);
        w.text_cols("KOD", b, 122, 122);
        w.text_cols("GRUPA", b, 267, 268);
        w.number("ILOSC", read_number(cols(b, 72, 77)));
        without_zeros(w.text("ZAMIENNIK"), b, 123, 140);
        w.number("WAGA", read_number(cols(b, 78, 89)) / 1000);
        last_four(w.text("KOD_MARKET"), b, 102, 106);
        w.number("CENA", read_comma_number(cols(b, 90, 101)));
        w.number("RABAT", std::min(read_number(cols(b, 107, 108)), 99.0));
        w.done();
        if (!out.unit(&it)) break;
    }
    return {};
}

}  // namespace

extern const import_format format_p{letters, table, "", true, "", 10, progress_kind::count_up,
                                    read_p};

namespace {

constexpr column_spec grid_columns[] = {{"Oznaczenie", "KOD_PROD"},
                                        {"Nazwa", "NAZWA"},
                                        {"Nazwa org.", "NAZWA_BRD"},
                                        {"Zamien.", "ZAMIENNIK"},
                                        {"Cena", "CENA"},
                                        {"Grupa", "GRUPA"},
                                        {"Kod", "KOD"},
                                        {"Waga", "WAGA"},
                                        {"Rabat", "RABAT"},
                                        {"Kod mark.", "KOD_MARKET"}};

}  // namespace

extern const list_type_spec list_p{letters, table, false, grid_columns, &format_p};

}  // namespace orb::pricelist
