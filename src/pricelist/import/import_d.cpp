// Type "D": fixed-width lines of up to 150 characters.
//   1 flag, 2-19 code (blanks inside removed), 20-29 retail price in
//   hundredths, 30-35 market code, 36-37 VAT code, 38 unit code, 39-45
//   packaging in hundredths, 46 indicator, 50 minimum-order mark, 51 lock
//   indicator, 53-54 group, 55-79 name, 80-104 foreign-language name,
//   105-129 English name, 130 relation, 131 deletion, 133-135 additional
//   costs, 136 currency, 137-144 customer number, 145-150 weight in tenths.
// A line whose columns 53-122 are blank is skipped. Flag "B" puts "B" before
// a code that lacks it; flag "Q" puts "Q" before a code beginning with
// neither "Q" nor "M". A blank name takes the foreign-language name.
#include "pricelist/import/import_fields.h"
#include "pricelist/import/import_format.h"
#include "pricelist/import/import_text.h"
#include "pricelist/screen/list_types.h"

namespace orb::pricelist {

namespace {

// The list type: its letters and its table, a catalogue entry.
constexpr std::string_view letters = "D";
constexpr std::string_view table = "CENY_DB";

// The code of a line into code; raw is a buffer for the code's bytes.
void d_code(std::string_view flag, std::string_view bytes, std::string& raw, std::string& code) {
    raw.clear();
    for (char c : bytes)
        if (c != ' ') raw += c;
    decode_into(code, raw, codepage::cp1250);
    if (flag == "B" && !code.starts_with('B')) code.insert(0, 1, 'B');
    if (flag == "Q" && !code.starts_with('Q') && !code.starts_with('M')) code.insert(0, 1, 'Q');
}

read_outcome read_d(std::string_view data, const read_env&, item_sink& out) {
    import_item it;
    std::string raw;
    for_each_line(data, [&](std::string_view l) {
        if (is_blank(cols(l, 53, 122))) return out.unit(nullptr);
        const std::string_view flag = cols(l, 1, 1);
        d_code(flag, cols(l, 2, 19), raw, it.code);
        it.lookup = it.code;
        field_writer w(it.fields);
        std::string& name = w.text("NAZWA");
        text_cols_into(name, l, 55, 79);
        if (name.empty()) text_cols_into(name, l, 80, 104);
        w.text_cols("NAZWA_BRD", l, 80, 104);
        w.text_cols("NAZWA_ENG", l, 105, 129);
        w.decoded("KOD", flag);
        w.text_cols("GRUPA", l, 53, 54);
        w.number("CENA_D", read_number(cols(l, 20, 29)) / 100);
        w.number("WAGA", read_number(cols(l, 145, 150)) / 10);
        w.text_cols("KOD_MARKET", l, 30, 35);
        w.text_cols("KOD_VAT", l, 36, 37);
        w.text_cols("KOD_MIARY", l, 38, 38);
        w.number("PAKOW_1", read_number(cols(l, 39, 45)) / 100);
        w.text_cols("INDYKATOR", l, 46, 46);
        w.text_cols("MIN_ORD", l, 50, 50);
        w.text_cols("LOCK_IND", l, 51, 51);
        w.text_cols("IND_REL", l, 130, 130);
        w.text_cols("DEL_IND", l, 131, 131);
        w.text_cols("ADD_COSTS", l, 133, 135);
        w.text_cols("CURR_CODE", l, 136, 136);
        w.text_cols("CUST_NO", l, 137, 144);
        w.done();
        return out.unit(&it);
    });
    return {};
}

}  // namespace

extern const import_format format_d{
    letters, table, "", false, "CENA_D", 20, progress_kind::count_up, read_d};

namespace {

constexpr column_spec grid_columns[] = {{"Fl.", "KOD"},
                                        {"Oznaczenie", "KOD_PROD"},
                                        {"Grupa", "GRUPA"},
                                        {"Nazwa", "NAZWA"},
                                        {"Nazwa org.", "NAZWA_BRD"},
                                        {"Nazwa org.2", "NAZWA_ENG"},
                                        {"Cena pop.", "CENA_OLD"},
                                        {"Cena det.", "CENA_D"},
                                        {"Wal.", "", column_kind::currency},
                                        {"Waga", "WAGA"},
                                        {"Kod mark.", "KOD_MARKET"},
                                        {"Data akt.", "DATA_UPD"},
                                        {"Data rej.", "DATA_REJ"}};

}  // namespace

extern const list_type_spec list_d{letters, table, true, grid_columns, &format_d};

}  // namespace orb::pricelist
