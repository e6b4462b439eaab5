#include "pricelist/substitutes.h"

#include "common/codepage.h"

namespace orb::pricelist {

namespace {

constexpr size_t code_width = 20;  // ZAMIEN.KOD_PROD

}  // namespace

bool has_substitutes(store::table& zamien, std::string_view kod_prod) {
    std::string code(kod_prod);
    while (!code.empty() && code.back() == ' ') code.pop_back();
    if (code.empty() || utf8_length(code) > code_width) return false;

    const int order = zamien.order();
    const bool desc = zamien.descending();
    const int64_t here = zamien.recno();
    const bool was_eof = zamien.eof();

    // Tag 1 is kod_prod + kod_prod_z: the code padded to its width is the
    // prefix of every pair of the item, and of no other item's pair.
    bool found = zamien.set_order(1) && zamien.seek(utf8_pad(code, code_width));

    zamien.set_order(order, desc);
    if (here > 0 && zamien.go(here)) return found;
    if (was_eof) {
        zamien.go_bottom();
        if (!zamien.eof()) zamien.skip(1);
    } else {
        zamien.go_top();
    }
    return found;
}

}  // namespace orb::pricelist
