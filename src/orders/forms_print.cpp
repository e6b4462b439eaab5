// The content of a printed order, as texts ready for the page.
#include "orders/forms_print.h"

#include "common/dates.h"
#include "common/text.h"

namespace orb::orders {
namespace {

// Strips blanks at both ends. Text made of blanks alone must return early, because substr() with
// npos as its start would throw. For "  ab " b is 2 and e is 3, so 2 characters are taken.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

void add_nonempty(std::vector<std::string>& to, const std::string& s) {
    std::string t = trim(s);
    if (!t.empty()) to.push_back(t);
}

// The parties and the order's title and dates common to both kinds.
printed_order frame(const shell::context& ctx, int num_ewid) {
    // A num_ewid of 0 or less gives the title of an unregistered order, and a glob_user_nr of 0 or
    // less adds no customer line.
    printed_order o;
    o.title = num_ewid > 0 ? "Zamówienie nr " + std::to_string(num_ewid) : "Bieżące zamówienie";
    const auto& p = ctx.profile;
    for (const auto* s : {&p.line_adr1, &p.line_adr2, &p.line_adr3}) add_nonempty(o.customer, *s);
    if (p.glob_user_nr > 0) o.customer.push_back("Nr klienta: " + std::to_string(p.glob_user_nr));
    for (const auto* s : {&p.glob_adr1, &p.glob_adr2, &p.glob_adr3}) add_nonempty(o.supplier, *s);
    return o;
}

std::string quantity_text(double v) {
    return print_amount(v);
}

void set_totals(printed_order& o, const order_totals& t) {
    o.totals = {"ilość pozycji: " + std::to_string(t.count),
                "ilość sztuk: " + print_amount(t.quantity) + " szt.",
                "wartość zamówienia: " + print_amount(t.value) + " zł"};
}

}  // namespace

std::string print_amount(double v) {
    // The mask turns 1234.5 into "1,234.50" once trimmed; a text that comes back blank is shown as
    // "0.00".
    const std::string t = trim(transzero(v, "99,999,999.99"));
    return t.empty() ? "0.00" : t;
}

printed_order printed_current(const shell::context& ctx, const std::vector<order_line>& lines,
                              int num_ewid, const date_time& registered) {
    printed_order o = frame(ctx, num_ewid);
    // The registration moment supplies both dates; an order without a number is dated by the clock
    // at printing.
    if (num_ewid > 0) {
        o.facts.push_back("Data zamówienia: " + dtoc(registered));
        o.facts.push_back("Zarejestrowano: " + ttoc(registered));
    } else {
        o.facts.push_back("Stan na: " + ttoc(ctx.clock->now()));
    }
    // Rows are numbered by position here, whereas printed_archive() prints the stored LICZ_PORZ.
    int lp = 0;
    for (const auto& l : lines) {
        o.lines.push_back({std::to_string(++lp), trim(l.kod_prod), trim(l.nazwa),
                           quantity_text(l.ilosc), trim(l.jedn_miary), print_amount(l.cena),
                           print_amount(l.ilosc * l.cena)});
    }
    set_totals(o, totals_of(lines));
    return o;
}

bool printed_archive(shell::context& ctx, const archive_order& order, printed_order& out) {
    if (!open_archive(ctx)) return false;
    store::table* zmp = ctx.areas.at(zmp_alias);
    if (!zmp) return false;
    // The output is replaced once both tables are open, so a false result leaves the caller's
    // object untouched.
    out = frame(ctx, order.num_ewid);
    out.facts.push_back("Data zamówienia: " + dtoc(order.data));
    out.facts.push_back("Zarejestrowano: " + ttoc(order.time_rej));
    // "M" is the mark that mark_sent() writes, which is why it gets the note about marking by
    // hand.
    if (order.sent())
        out.facts.push_back("Wysłano: " + ttoc(order.time_wys) +
                            (order.rodz_wys == "M" ? " (oznaczone ręcznie)" : ""));
    else
        out.facts.push_back("Nie wysłano");

    // Walk the order's lines in line order, then give ZMP back as it was.
    const int old_order = zmp->order();
    const bool old_desc = zmp->descending();
    const int64_t old_rec = zmp->recno();
    zmp->set_order(1);
    // Number, moment and date are all compared, since a number can be registered more than once.
    // The filter is in place before go_top(), so the walk starts on a line of this order.
    zmp->set_filter({{"NUM_EWID", store::condition::eq, double(order.num_ewid)},
                     {"TIME_REJ", store::condition::eq, order.time_rej},
                     {"DATA", store::condition::eq, order.data}});
    std::vector<order_line> lines;
    for (zmp->go_top(); !zmp->eof(); zmp->skip()) {
        // Fields left at their defaults, such as vat, do not enter the totals.
        order_line l;
        l.kod_prod = trim(zmp->text("KOD_PROD"));
        l.nazwa = trim(zmp->text("NAZWA"));
        l.jedn_miary = trim(zmp->text("JEDN_MIARY"));
        l.cena = zmp->number("CENA");
        l.ilosc = zmp->number("ILOSC");
        lines.push_back(l);
        out.lines.push_back({std::to_string(int(zmp->number("LICZ_PORZ"))), l.kod_prod, l.nazwa,
                             quantity_text(l.ilosc), l.jedn_miary, print_amount(l.cena),
                             print_amount(l.ilosc * l.cena)});
    }
    // The filter goes before the old record is restored, since that record may belong to another
    // order.
    zmp->set_filter({});
    zmp->set_order(old_order, old_desc);
    if (old_rec > 0) zmp->go(old_rec);
    set_totals(out, totals_of(lines));
    return true;
}

}  // namespace orb::orders
