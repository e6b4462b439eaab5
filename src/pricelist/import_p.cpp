// Types "P" and "C": blocks of 270 bytes (268 characters of data, CR LF).
//   1-18 code, 22-46 foreign-language name, 47-71 name, 72-77 quantity,
//   78-89 weight in thousandths, 90-101 price (comma price), 102-106 market
//   code, 107-108 discount, 122 flag, 123-140 substitute code, 267-268 group.
// Codes and substitute codes lose a leading "0000". Reading stops at the
// first block that comes short.
#include <algorithm>

#include "common/codepage.h"
#include "pricelist/import_format.h"
#include "pricelist/import_text.h"

namespace orb::pricelist {

namespace {

constexpr size_t block = 270;

std::string without_zeros(std::string s) {
    if (s.starts_with("0000")) s.erase(0, 4);
    return s;
}

read_outcome read_p(std::string_view data, const read_env&, item_sink& out) {
    import_item it;
    for (size_t at = 0; data.size() - at >= block; at += block) {
        const std::string_view b = data.substr(at, block);
        it.code = without_zeros(text_cols(b, 1, 18));
        it.lookup = utf8_pad(utf8_left(it.code, 10), 10);
        it.fields = {{"NAZWA", text_cols(b, 47, 71)},
                     {"NAZWA_BRD", text_cols(b, 22, 46)},
                     {"KOD", text_cols(b, 122, 122)},
                     {"GRUPA", text_cols(b, 267, 268)},
                     {"ILOSC", read_number(cols(b, 72, 77))},
                     {"ZAMIENNIK", without_zeros(text_cols(b, 123, 140))},
                     {"WAGA", read_number(cols(b, 78, 89)) / 1000},
                     {"KOD_MARKET", right_chars(text_cols(b, 102, 106), 4)},
                     {"CENA", read_comma_number(cols(b, 90, 101))},
                     {"RABAT", std::min(read_number(cols(b, 107, 108)), 99.0)}};
        if (!out.unit(&it)) break;
    }
    return {};
}

}  // namespace

extern const import_format format_p{"PC",  "CENY_PG", "", true, "", 10, progress_kind::count_up,
                                    read_p};

}  // namespace orb::pricelist
