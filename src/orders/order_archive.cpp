#include "orders/order_archive.h"

#include <cmath>

#include "common/dates.h"
#include "common/rounding.h"
#include "orders/temp_table.h"

namespace orb::orders {

namespace {

// Key of an order's lines: the same expression as order 1 of both tables,
// evaluated by the engine on the header record.
constexpr const char* order_key = "dtoc(data)+STR(num_ewid,6)+TTOC(time_rej)";

store::table_def zmo_def() {
    return {"ZMO",
            {{"LICZ_PORZ", 'N', 5, 0},
             {"KOD_PROD", 'C', 20, 0},
             {"NAZWA", 'C', 50, 0},
             {"ILOSC", 'N', 12, 2},
             {"CENA", 'N', 12, 2},
             {"VAT", 'N', 7, 2},
             {"ILOSC_POT", 'N', 12, 2},
             {"TIME_POT", 'T', 8, 0},
             {"UWAGI", 'C', 250, 0},
             {"INDEKS", 'N', 8, 0}},
            {}};
}

archive_order order_here(const store::table& zma) {
    archive_order o;
    o.recno = zma.recno();
    o.data = zma.date("DATA");
    o.num_ewid = static_cast<int>(zma.number("NUM_EWID"));
    o.time_rej = zma.date("TIME_REJ");
    o.wartosc = zma.number("WARTOSC");
    o.format = rtrim(zma.text("FORMAT"));
    o.dostawca = zma.number("DOSTAWCA");
    o.time_wys = zma.date("TIME_WYS");
    o.rodz_wys = rtrim(zma.text("RODZ_WYS"));
    return o;
}

}  // namespace

bool open_archive(shell::context& ctx) {
    return ensure_open(ctx, "ZAM_ARCH", zma_alias) && ensure_open(ctx, "ZAM_PART", zmp_alias);
}

std::vector<archive_order> archive_orders(shell::context& ctx) {
    std::vector<archive_order> out;
    store::table* zma = ensure_open(ctx, "ZAM_ARCH", zma_alias);
    if (!zma || !zma->set_order(1, true)) return out;
    zma->go_top();
    while (!zma->eof()) {
        out.push_back(order_here(*zma));
        zma->skip(1);
    }
    zma->go_top();
    return out;
}

line_colour confirmation_colour(double ilosc, double ilosc_pot) {
    if (ilosc_pot == ilosc) return line_colour::green;
    if (ilosc_pot != 0) return line_colour::yellow;
    return line_colour::grey;
}

order_details show_order(shell::context& ctx, const archive_order& order) {
    order_details d;
    store::table* zma = ensure_open(ctx, "ZAM_ARCH", zma_alias);
    store::table* zmp = ensure_open(ctx, "ZAM_PART", zmp_alias);
    store::table* zmo = recreate_temp(ctx, zmo_def(), zmo_alias);
    double quantity = 0, value = 0;
    if (zma && zmp && zmo && zma->go(order.recno) && zmp->set_order(1)) {
        const std::string key = zma->eval_key(order_key);
        if (zmp->seek(key)) {
            store::database& temp = zmo->db();
            temp.begin();
            while (!zmp->eof() && zmp->key().compare(0, key.size(), key) == 0) {
                if (zmp->date("DATA") == order.data && zmp->number("NUM_EWID") == order.num_ewid &&
                    zmp->date("TIME_REJ") == order.time_rej) {
                    archive_line l;
                    l.licz_porz = static_cast<int>(zmp->number("LICZ_PORZ"));
                    l.kod_prod = rtrim(zmp->text("KOD_PROD"));
                    l.nazwa = rtrim(zmp->text("NAZWA"));
                    l.ilosc = zmp->number("ILOSC");
                    l.cena = zmp->number("CENA");
                    l.vat = zmp->number("VAT");
                    l.ilosc_pot = zmp->number("ILOSC_POT");
                    l.time_pot = zmp->date("TIME_POT");
                    l.indeks = zmp->number("INDEKS");
                    l.wart_netto = round_decimals(l.ilosc * l.cena, 2);
                    l.colour = confirmation_colour(l.ilosc, l.ilosc_pot);
                    quantity += l.ilosc;
                    value += l.ilosc * l.cena;
                    zmo->append({{"LICZ_PORZ", double(l.licz_porz)},
                                 {"KOD_PROD", l.kod_prod},
                                 {"NAZWA", l.nazwa},
                                 {"ILOSC", l.ilosc},
                                 {"CENA", l.cena},
                                 {"VAT", l.vat},
                                 {"ILOSC_POT", l.ilosc_pot},
                                 {"TIME_POT", l.time_pot},
                                 {"INDEKS", l.indeks}});
                    d.lines.push_back(std::move(l));
                }
                zmp->skip(1);
            }
            temp.commit();
            zmo->go_top();
        }
    }
    d.totals = make_totals(static_cast<int64_t>(d.lines.size()), quantity, value);
    d.sent_caption = sent_prefix + ttoc(order.time_wys);
    d.send_enabled = !order.sent() && !d.lines.empty();
    d.mark_enabled = !order.sent();
    d.print_enabled = !d.lines.empty();
    return d;
}

bool mark_sent(shell::context& ctx, int num_ewid, const date_time& time_rej) {
    store::table* zma = ensure_open(ctx, "ZAM_ARCH", zma_alias);
    if (!zma) return false;
    const int order = zma->order();
    const bool desc = zma->descending();
    std::string number = std::to_string(num_ewid);
    if (number.size() < 6) number.insert(0, 6 - number.size(), ' ');
    bool done = false;
    if (zma->set_order(2) && zma->seek(number + ttoc(time_rej)) &&
        zma->number("NUM_EWID") == num_ewid && zma->date("TIME_REJ") == time_rej)
        done = zma->replace({{"TIME_WYS", ctx.clock->now()}, {"RODZ_WYS", std::string("M")}});
    const int64_t at = zma->recno();
    zma->set_order(order, desc);
    if (at) zma->go(at);
    return done;
}

}  // namespace orb::orders
