// The substitutes right-click of the price-list screen.
#include "pricelist/screen/screen_substitutes.h"

#include "common/codepage.h"
#include "orders/substitute_list.h"
#include "pricelist/screen/list_types.h"
#include "pricelist/screen/substitutes.h"

namespace orb::pricelist {

namespace {

std::string trimmed(std::string_view s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return "";
    size_t e = s.find_last_not_of(' ');
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace

substitutes_item substitutes_item_of(store::table& list) {
    if (list.eof() || list.recno() == 0) return {};
    return {list.recno(), list.text(code_field)};
}

bool substitutes_wanted(shell::context& ctx, std::string_view kod_prod) {
    store::table* zamien = ctx.areas.at(orders::zmm_alias);
    if (!zamien || !has_substitutes(*zamien, kod_prod)) {
        if (ctx.note)
            ctx.note->message(no_substitutes_title, no_substitutes_text, msg_icon::information,
                              msg_buttons::ok, 4000);
        return false;
    }
    ctx.glob_kdp.clear();
    return true;
}

void after_substitutes(store::table& list, std::string_view glob_kdp, int64_t remembered) {
    const std::string code = trimmed(glob_kdp);
    if (!code.empty()) {
        list.set_order(1);
        list.seek(upper(code), true);
        return;
    }
    if (remembered == 0 || !list.go(remembered)) {
        list.go_bottom();
        list.skip();
    }
}

}  // namespace orb::pricelist
