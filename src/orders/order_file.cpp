#include "orders/order_file.h"

#include <algorithm>
#include <cmath>

#include "common/rounding.h"
#include "common/text.h"
#include "store/field_codec.h"

namespace orb::orders {

namespace {

double thousandths(double v) {
    return round_decimals(v * 1000.0, 0);
}

// The largest value with `decimals` decimals (0..3) that a field of whole
// thousandths holds, as text: "9999999.99" for 10 digits and 2 decimals.
std::string thousandths_limit(const store::field_def& f, int decimals) {
    std::string s(static_cast<size_t>(f.width - 3), '9');
    if (decimals > 0) s += "." + std::string(static_cast<size_t>(std::min(decimals, 3)), '9');
    return s;
}

}  // namespace

const outgoing_kind& order_file() {
    static const outgoing_kind kind{{"T_ZMC",
                                     {{"LICZ_PORZ", 'N', 6, 0},
                                      {"KOD_PROD", 'C', 20, 0},
                                      {"NAZWA", 'C', 50, 0},
                                      {"ILOSC", 'N', 10, 0},
                                      {"CENA", 'N', 12, 0},
                                      {"PRIOR", 'C', 1, 0},
                                      {"INDEKS", 'N', 8, 0}},
                                     {}},
                                    "zmc"};
    return kind;
}

std::string order_file_key(int num_ewid) {
    return strzero(num_ewid, 6);
}

store::record order_file_line(int n, const std::string& kod_prod, const std::string& nazwa,
                              double ilosc, double cena, const std::string& prior, double indeks) {
    return {{"LICZ_PORZ", static_cast<double>(n)},
            {"KOD_PROD", kod_prod},
            {"NAZWA", nazwa},
            {"ILOSC", thousandths(ilosc)},
            {"CENA", thousandths(cena)},
            {"PRIOR", prior},
            {"INDEKS", indeks}};
}

std::string order_file_refusal(double quantity, double price, int decimals) {
    const store::table_def& def = order_file().def;
    const std::pair<const char*, double> values[] = {{"ILOSC", quantity}, {"CENA", price}};
    for (const auto& [name, v] : values) {
        const store::field_def& f = *def.field(name);
        const double kept = round_decimals(v, decimals);
        if (std::isfinite(kept) && store::number_fits(thousandths(kept), f.width, 0)) continue;
        const std::string what = std::string(name) == "ILOSC" ? "Ilość " : "Cena ";
        return what + fixed_text(v, decimals) + " nie zmieści się w pliku zamówienia: najwyżej " +
               thousandths_limit(f, decimals) + ".";
    }
    return "";
}

}  // namespace orb::orders
