// The order archive without its window: the registered orders of ZAM_ARCH
// (alias ZMA) newest first, the lines of one order from ZAM_PART (alias ZMP)
// into the temporary table ZMO with their confirmation colours and totals,
// the button states, and "Ustaw status 'wysłano'". Both tables are opened
// shared with open_dbc when their aliases are not in use.
//
// ZMO has licz_porz N5, kod_prod C20, nazwa C50, ilosc N12,2, cena N12,2,
// vat N7,2, ilosc_pot N12,2, time_pot T, uwagi C250 (always empty),
// indeks N8; it is discarded and built again for every order shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/clock.h"
#include "orders/current_order.h"
#include "shell/context.h"

namespace orb::orders {

inline constexpr const char* zma_alias = "ZMA";
inline constexpr const char* zmp_alias = "ZMP";
inline constexpr const char* zmo_alias = "ZMO";
inline constexpr const char* sent_prefix = "data wysyłki: ";

// Opens ZAM_ARCH as ZMA and ZAM_PART as ZMP where they are not open; false
// when either cannot be opened (open_dbc has said why).
bool open_archive(shell::context& ctx);

struct archive_order {
    int64_t recno = 0;
    date_time data;
    int num_ewid = 0;
    date_time time_rej;
    double wartosc = 0;
    std::string format;
    double dostawca = 0;
    date_time time_wys;  // empty: not sent
    std::string rodz_wys;
    bool sent() const { return !time_wys.empty(); }
};

// Every visible order in order 1 descending (newest first).
std::vector<archive_order> archive_orders(shell::context& ctx);

// The colour of a line by its confirmation: green when the confirmed
// quantity equals the ordered one (0 and 0 included), otherwise yellow when
// some quantity is confirmed, otherwise grey.
enum class line_colour { green, yellow, grey };
line_colour confirmation_colour(double ilosc, double ilosc_pot);

struct archive_line {
    int licz_porz = 0;
    std::string kod_prod;
    std::string nazwa;
    double ilosc = 0;
    double cena = 0;
    double wart_netto = 0;  // price × quantity rounded to 2 decimals
    double vat = 0;
    double ilosc_pot = 0;
    date_time time_pot;
    std::string uwagi;
    double indeks = 0;
    line_colour colour = line_colour::grey;
};

// What the form shows for the selected order.
struct order_details {
    std::vector<archive_line> lines;
    order_totals totals;
    std::string sent_caption;    // sent_prefix + the sending moment (blank when not sent)
    bool send_enabled = false;   // "Wyślij": not sent and has a line
    bool mark_enabled = false;   // "Ustaw status 'wysłano'": not sent
    bool print_enabled = false;  // "Wydrukuj": has a line
};

// Rebuilds ZMO with the lines of the order (those of ZMP with the same date,
// number and moment, in line order) and answers what the form shows.
order_details show_order(shell::context& ctx, const archive_order& order);

// "Ustaw status 'wysłano'": TIME_WYS = now, RODZ_WYS = "M" on the order with
// that number and registration moment, without a question. false when no
// such order is found or the write fails.
bool mark_sent(shell::context& ctx, int num_ewid, const date_time& time_rej);

}  // namespace orb::orders
