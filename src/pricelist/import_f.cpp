// Type "F": fixed-width lines of 293 characters.
//   1-13 code, 14-16 model, 17 macro-family, 18-26 net price in hundredths,
//   34-37 packaging (text), 38-46 gross price in hundredths, 48-67 name,
//   68-85 foreign-language name, 86-89 family, 90 discount group, 93-95 VAT
//   rate in tenths; the rest is not stored.
// A code of exactly 13 characters (trimmed) is rewritten: third character
// "K" -> characters 4-13 and flag "K"; else characters 3-5 "00K" ->
// characters 6-13 and flag "K"; else a leading "000" -> characters 4-13.
#include "common/codepage.h"
#include "pricelist/import_format.h"
#include "pricelist/import_text.h"

namespace orb::pricelist {

namespace {

void f_code(const std::string& raw, std::string& code, std::string& flag) {
    code = raw;
    flag.clear();
    const std::string t = trim(raw);
    if (t.size() != 13) return;
    if (t[2] == 'K') {
        code = t.substr(3);
        flag = "K";
    } else if (t.compare(2, 3, "00K") == 0) {
        code = t.substr(5);
        flag = "K";
    } else if (t.starts_with("000")) {
        code = t.substr(3);
    }
}

read_outcome read_f(std::string_view data, const read_env&, item_sink& out) {
    out.total(count_lines(data));
    import_item it;
    std::string flag;
    for_each_line(data, [&](std::string_view l) {
        // The rules look at bytes; the code is decoded after them.
        std::string code;
        f_code(std::string(cols(l, 1, 13)), code, flag);
        it.code = from_cp1250(code);
        it.lookup = utf8_pad(utf8_left(it.code, 15), 15);
        it.fields = {{"NAZWA", text_cols(l, 48, 67)},
                     {"NAZWA_BRD", text_cols(l, 68, 85)},
                     {"CENA", read_number(cols(l, 18, 26)) / 100},
                     {"CENA_BRT", read_number(cols(l, 38, 46)) / 100},
                     {"PAKOW", read_number(cols(l, 34, 37))},
                     {"VAT", read_number(cols(l, 93, 95)) / 10},
                     {"KOD", flag},
                     {"GRUPA_RAB", text_cols(l, 90, 90)},
                     {"FAMILY", text_cols(l, 86, 89)},
                     {"MAKRO_FM", text_cols(l, 17, 17)},
                     {"MODEL", text_cols(l, 14, 16)}};
        return out.unit(&it);
    });
    return {};
}

}  // namespace

extern const import_format format_f{
    "F", "CENY_FI", "", false, "", 15, progress_kind::count_down_grouped, read_f};

}  // namespace orb::pricelist
