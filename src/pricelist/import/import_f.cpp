// Type "F": fixed-width lines of 293 characters.
//   1-13 code, 14-16 model, 17 macro-family, 18-26 net price in hundredths,
//   34-37 packaging (text), 38-46 gross price in hundredths, 48-67 name,
//   68-85 foreign-language name, 86-89 family, 90 discount group, 93-95 VAT
//   rate in tenths; the rest is not stored.
// A code of exactly 13 characters (trimmed) is rewritten: third character
// "K" -> characters 4-13 and flag "K"; else characters 3-5 "00K" ->
// characters 6-13 and flag "K"; else a leading "000" -> characters 4-13.
#include "pricelist/import/import_fields.h"
#include "pricelist/import/import_format.h"
#include "pricelist/import/import_text.h"
#include "pricelist/screen/list_types.h"

namespace orb::pricelist {

namespace {

// The list type: its letters and its table, a catalogue entry.
constexpr std::string_view letters = "F";
constexpr std::string_view table = "CENY_FI";

// The bytes of the code, and its flag.
std::string_view f_code(std::string_view raw, std::string_view& flag) {
    flag = {};
    const std::string_view t = trim_view(raw);
    if (t.size() != 13) return raw;
    if (t[2] == 'K') {
        flag = "K";
        return t.substr(3);
    }
    if (t.substr(2, 3) == "00K") {
        flag = "K";
        return t.substr(5);
    }
    if (t.starts_with("000")) return t.substr(3);
    return raw;
}

read_outcome read_f(std::string_view data, const read_env&, item_sink& out) {
    out.total(count_lines(data));
    import_item it;
    std::string_view flag;
    for_each_line(data, [&](std::string_view l) {
        // The rules look at bytes; the code is decoded after them.
        decode_into(it.code, f_code(cols(l, 1, 13), flag), codepage::cp1250);
        it.lookup = it.code;
        field_writer w(it.fields);
        w.text_cols("NAZWA", l, 48, 67);
        w.text_cols("NAZWA_BRD", l, 68, 85);
        w.number("CENA", read_number(cols(l, 18, 26)) / 100);
        w.number("CENA_BRT", read_number(cols(l, 38, 46)) / 100);
        w.number("PAKOW", read_number(cols(l, 34, 37)));
        w.number("VAT", read_number(cols(l, 93, 95)) / 10);
        w.decoded("KOD", flag);
        w.text_cols("GRUPA_RAB", l, 90, 90);
        w.text_cols("FAMILY", l, 86, 89);
        w.text_cols("MAKRO_FM", l, 17, 17);
        w.text_cols("MODEL", l, 14, 16);
        w.done();
        return out.unit(&it);
    });
    return {};
}

}  // namespace

extern const import_format format_f{
    letters, table, "", false, "", 15, progress_kind::count_down_grouped, read_f};

namespace {

constexpr column_spec grid_columns[] = {{"Fl.", "KOD"},
                                        {"Oznaczenie", "KOD_PROD"},
                                        {"Nazwa", "NAZWA"},
                                        {"Nazwa org.", "NAZWA_BRD"},
                                        {"Cena net.", "CENA"},
                                        {"Wal.", "", column_kind::currency},
                                        {"Cena brt.", "CENA_BRT"},
                                        {"VAT", "VAT"},
                                        {"Pakow.", "PAKOW"},
                                        {"Gr.rab.", "GRUPA_RAB"},
                                        {"Mf.", "MAKRO_FM"},
                                        {"Fam.", "FAMILY"},
                                        {"Mod.", "MODEL"},
                                        {"Data akt.", "DATA_UPD"},
                                        {"Data rej.", "DATA_REJ"}};

}  // namespace

extern const list_type_spec list_f{letters, table, false, grid_columns, &format_f};

}  // namespace orb::pricelist
