// The rate of a currency to the zloty, as the price lists and the vehicle
// price configurator convert with it.
//
// "PLN", "ZLP" and "ZL" (stored as "ZL " or " ZL" in a three-character
// field) are zloty codes: their rate is 1 and the currency is shown as
// "PLN". Any other code takes the mid rate KURS_SR of its TAB_KUR entry
// with the newest date (tag 1, currency + date as text, read from its end),
// together with that entry's table name TABELA and date DATA. A code
// without an entry has rate 0, no table name and no date; nothing is
// reported. The lookup never disturbs the order, position or filter of a
// TAB_KUR that other screens have open: it reads through its own cursor.
#pragma once

#include <string>
#include <string_view>

#include "common/clock.h"
#include "store/database.h"
#include "store/store_context.h"

namespace orb::rates {

struct rate_info {
    std::string currency;  // the code converted with; "PLN" for every zloty code
    double rate = 0;       // zloty per one unit
    std::string tabela;    // the rate table's name, trailing blanks removed ("" when none)
    date_time data;        // the rate table's date (empty when none)
    bool found = false;    // a zloty code, or a TAB_KUR entry was found
};

// True for "PLN", "ZLP", "ZL ", " ZL" and "ZL" (a shorter code is taken
// padded with blanks to three characters).
bool is_zloty_code(std::string_view code);

// The rate of code from the TAB_KUR table of db. A container without a
// readable TAB_KUR gives rate 0 (the engine reports why to its handler).
rate_info find_rate(store::database& db, std::string_view code);

// The same on the session's open container (rate 0 when none is open).
rate_info find_rate(store::store_context& ctx, std::string_view code);

// "1.000000 zł / PLN": the rate with six decimals, " zł / " and the code.
std::string rate_text(const rate_info& r);

// "tab." + name + " z dn." + date (YYYY.MM.DD) when the rate has a table
// date, "" otherwise.
std::string rate_table_text(const rate_info& r);

// cnv_c: amount in the currency code converted to zloty, rounded half away
// from zero to 2 decimals. An empty (blank) code counts as zloty here.
double cnv_c(store::database& db, double amount, std::string_view code);

}  // namespace orb::rates
