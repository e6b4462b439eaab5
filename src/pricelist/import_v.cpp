// Type "V": fixed-width lines of 124 characters.
//   1-12 first code, 13-20 second code, 21-38 name, 39-56 English name,
//   57-60 product group, 61-66 function group, 67-70 group, 71-81 volume
//   (comma price), 82-89 weight, 90-97 location, 98-103 and 104-109
//   packaging quantities, 110-114 unit, 115-124 net price (comma price).
// The code is the second code when it is not blank, else the first, trimmed;
// a blank code or a price of 0 skips the record.
#include "common/codepage.h"
#include "pricelist/import_format.h"
#include "pricelist/import_text.h"

namespace orb::pricelist {

namespace {

read_outcome read_v(std::string_view data, const read_env& env, item_sink& out) {
    out.total(count_lines(data));
    import_item it;
    for_each_line(data, [&](std::string_view l) {
        const std::string_view second = cols(l, 13, 20);
        const std::string code = trim(from_cp1250(is_blank(second) ? cols(l, 1, 12) : second));
        const double price = read_comma_number(cols(l, 115, 124));
        if (code.empty() || price == 0) return out.unit(nullptr);
        it.code = code;
        it.lookup = utf8_pad(code, 20);
        it.fields = {{"NAZWA", text_cols(l, 21, 38)},
                     {"NAZWA_ENG", text_cols(l, 39, 56)},
                     {"CENA", price},
                     {"VAT", env.glob_vat_a},
                     {"PAKOW_1", read_number(cols(l, 98, 103))},
                     {"PAKOW_2", read_number(cols(l, 104, 109))},
                     {"JEDN_MIARY", text_cols(l, 110, 114)},
                     {"OBJETOSC", read_comma_number(cols(l, 71, 81))},
                     {"WAGA", read_number(cols(l, 82, 89))},
                     // The groups are the last characters of their columns
                     // as the line holds them (blanks included).
                     {"GRUPA", right_chars(utf8_pad(text_cols(l, 67, 70), 4), 2)},
                     {"GRUPA_FN", text_cols(l, 61, 66)},
                     {"GRUPA_PRD", right_chars(utf8_pad(text_cols(l, 57, 60), 4), 2)},
                     {"LOKAL", text_cols(l, 90, 97)}};
        return out.unit(&it);
    });
    return {};
}

}  // namespace

extern const import_format format_v{
    "V", "CENY_VL", "", false, "CENA", 20, progress_kind::count_down_grouped, read_v};

}  // namespace orb::pricelist
