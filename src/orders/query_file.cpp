#include "orders/query_file.h"

#include "common/text.h"
#include "orders/temp_table.h"

namespace orb::orders {

const outgoing_kind& query_file() {
    static const outgoing_kind kind{
        {"T_ASK", {{"KOD_PROD", 'C', 20, 0}, {"INDEKS", 'N', 8, 0}, {"ILOSC", 'N', 8, 0}}, {}},
        "ask"};
    return kind;
}

std::string query_file_key(double indeks) {
    return strzero(indeks, 8);
}

store::record query_record(double indeks, const std::string& kod_prod) {
    return {{"KOD_PROD", rtrim(kod_prod)}, {"INDEKS", indeks}, {"ILOSC", 1.0}};
}

}  // namespace orb::orders
