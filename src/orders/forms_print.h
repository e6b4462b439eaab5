// What a printed order holds, gathered without a window: who orders (the
// customer's caption lines of the profile) and from whom (the supplier's
// address lines), the order number and its dates, one row per line with
// code, name, quantity, unit, net price and value, and the totals with
// their captions. Numbers arrive as the texts the page shows: quantities
// and amounts with thousands separators and two decimals.
//
// printed_current takes the lines of the current order as the form shows
// them (a number of 0 means not registered yet); printed_archive reads the
// lines of a registered order from ZAM_PART (alias ZMP, opened when needed)
// in line order, leaving ZMP's order and filter as they were.
#pragma once

#include <string>
#include <vector>

#include "common/clock.h"
#include "orders/current_order.h"
#include "orders/order_archive.h"
#include "shell/context.h"

namespace orb::orders {

struct printed_line {
    std::string lp;  // line number, "1", "2" ...
    std::string kod_prod;
    std::string nazwa;
    std::string ilosc;
    std::string jedn_miary;
    std::string cena;
    std::string wartosc;
};

struct printed_order {
    std::string title;                  // "Zamówienie nr 12" or "Bieżące zamówienie"
    std::vector<std::string> customer;  // "Zamawiający:" lines, empty ones left out
    std::vector<std::string> supplier;  // "Dostawca:" lines, empty ones left out
    std::vector<std::string> facts;     // "Data zamówienia: ...", "Zarejestrowano: ..." ...
    std::vector<printed_line> lines;
    std::vector<std::string> totals;  // the three total captions, trimmed
};

// The amount texts of the page: mask "99,999,999.99" without leading blanks;
// 0 gives "0.00".
std::string print_amount(double v);

printed_order printed_current(const shell::context& ctx, const std::vector<order_line>& lines,
                              int num_ewid, const date_time& registered);

// false when ZAM_PART cannot be opened (open_dbc has said why).
bool printed_archive(shell::context& ctx, const archive_order& order, printed_order& out);

}  // namespace orb::orders
