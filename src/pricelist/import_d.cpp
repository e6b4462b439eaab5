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
#include <algorithm>

#include "common/codepage.h"
#include "pricelist/import_format.h"
#include "pricelist/import_text.h"

namespace orb::pricelist {

namespace {

std::string d_code(std::string_view flag, std::string_view raw) {
    std::string code;
    for (char c : raw)
        if (c != ' ') code += c;
    code = from_cp1250(code);
    if (flag == "B" && !code.starts_with('B')) code = "B" + code;
    if (flag == "Q" && !code.starts_with('Q') && !code.starts_with('M')) code = "Q" + code;
    return code;
}

read_outcome read_d(std::string_view data, const read_env&, item_sink& out) {
    import_item it;
    for_each_line(data, [&](std::string_view l) {
        if (is_blank(cols(l, 53, 122))) return out.unit(nullptr);
        const std::string_view flag = cols(l, 1, 1);
        it.code = d_code(flag, cols(l, 2, 19));
        it.lookup = utf8_pad(it.code, 20);
        const std::string foreign = text_cols(l, 80, 104);
        std::string name = text_cols(l, 55, 79);
        if (is_blank(name)) name = foreign;
        it.fields = {{"NAZWA", name},
                     {"NAZWA_BRD", foreign},
                     {"NAZWA_ENG", text_cols(l, 105, 129)},
                     {"KOD", from_cp1250(flag)},
                     {"GRUPA", text_cols(l, 53, 54)},
                     {"CENA_D", read_number(cols(l, 20, 29)) / 100},
                     {"WAGA", read_number(cols(l, 145, 150)) / 10},
                     {"KOD_MARKET", text_cols(l, 30, 35)},
                     {"KOD_VAT", text_cols(l, 36, 37)},
                     {"KOD_MIARY", text_cols(l, 38, 38)},
                     {"PAKOW_1", read_number(cols(l, 39, 45)) / 100},
                     {"INDYKATOR", text_cols(l, 46, 46)},
                     {"MIN_ORD", text_cols(l, 50, 50)},
                     {"LOCK_IND", text_cols(l, 51, 51)},
                     {"IND_REL", text_cols(l, 130, 130)},
                     {"DEL_IND", text_cols(l, 131, 131)},
                     {"ADD_COSTS", text_cols(l, 133, 135)},
                     {"CURR_CODE", text_cols(l, 136, 136)},
                     {"CUST_NO", text_cols(l, 137, 144)}};
        return out.unit(&it);
    });
    return {};
}

}  // namespace

extern const import_format format_d{
    "D", "CENY_DB", "", false, "CENA_D", 20, progress_kind::count_up, read_d};

}  // namespace orb::pricelist
