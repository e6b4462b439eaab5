#include "rates/rate_lookup.h"

#include "common/codepage.h"
#include "common/dates.h"
#include "common/rounding.h"
#include "store/table.h"

namespace orb::rates {

namespace {

constexpr size_t code_width = 3;  // WALUTA is three characters wide

bool blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

bool is_zloty_code(std::string_view code) {
    if (utf8_length(code) > code_width) return false;
    const std::string c = utf8_pad(code, code_width);
    return c == "PLN" || c == "ZLP" || c == "ZL " || c == " ZL";
}

rate_info find_rate(store::database& db, std::string_view code) {
    rate_info r;
    if (is_zloty_code(code)) {
        r.currency = "PLN";
        r.rate = 1;
        r.found = true;
        return r;
    }
    r.currency = std::string(code);
    // A longer text is no currency code; seeking it would match a code
    // followed by the first digits of a date.
    if (utf8_length(code) > code_width || !db.has_table("TAB_KUR")) return r;
    auto t = db.open("TAB_KUR", store::access::shared);
    if (!t || !t->set_order(1, true)) return r;
    // Descending on currency + date: the first match is the newest date.
    if (!t->seek(utf8_pad(code, code_width))) return r;
    r.rate = t->number("KURS_SR");
    r.tabela = trim_right(t->text("TABELA"));
    r.data = t->date("DATA");
    r.found = true;
    return r;
}

rate_info find_rate(store::store_context& ctx, std::string_view code) {
    if (store::database* db = ctx.areas.container()) return find_rate(*db, code);
    rate_info r;
    if (is_zloty_code(code)) {
        r.currency = "PLN";
        r.rate = 1;
        r.found = true;
    } else {
        r.currency = std::string(code);
    }
    return r;
}

std::string rate_text(const rate_info& r) {
    std::string digits = fixed_text(r.rate, 6);
    if (digits.empty()) digits = "0.000000";
    return digits + " zł / " + r.currency;
}

std::string rate_table_text(const rate_info& r) {
    const std::string d = dtoc(r.data);
    if (d.empty()) return {};
    return "tab." + r.tabela + " z dn." + d;
}

double cnv_c(store::database& db, double amount, std::string_view code) {
    if (blank(code)) return round_decimals(amount, 2);
    return round_decimals(amount * find_rate(db, code).rate, 2);
}

}  // namespace orb::rates
