// The query file: an availability question about one catalogue item as a
// T_ASK outgoing record file (orders/outgoing_file.h) of one record
// (kod_prod C20, indeks N8, ilosc N8 = 1), extension ".ask", named by the
// moment of sending and the index as eight digits:
// 20120302090503_00000042_000123.ask.
#pragma once

#include <string>

#include "orders/outgoing_file.h"
#include "store/value.h"

namespace orb::orders {

const outgoing_kind& query_file();

// The key of the file's name: the index as eight digits.
std::string query_file_key(double indeks);

store::record query_record(double indeks, const std::string& kod_prod);

}  // namespace orb::orders
