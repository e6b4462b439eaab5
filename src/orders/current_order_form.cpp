#include "orders/current_order_form.h"

#include <algorithm>

#include "orders/order_archive.h"
#include "orders/send_zam.h"
#include "orders/temp_table.h"

namespace orb::orders {

namespace {

// Keeps the order, direction and record of a cursor across a look elsewhere.
struct cursor_keeper {
    store::table& t;
    int order;
    bool desc;
    int64_t recno;
    explicit cursor_keeper(store::table& tb)
        : t(tb), order(tb.order()), desc(tb.descending()), recno(tb.recno()) {}
    ~cursor_keeper() {
        t.set_order(order, desc);
        if (recno) t.go(recno);
    }
};

void remove_all(store::table& zm) {
    zm.set_order(0);
    zm.go_top();
    while (!zm.eof()) {
        zm.remove();
        zm.skip(1);
    }
}

}  // namespace

int next_order_number(shell::context& ctx) {
    store::table* zma = ensure_open(ctx, "ZAM_ARCH", zma_alias);
    if (!zma) return 0;
    cursor_keeper keep(*zma);
    double last = 0;
    if (zma->set_order(1)) {
        zma->go_bottom();
        if (!zma->eof()) last = zma->number("NUM_EWID");
    }
    const double count = static_cast<double>(zma->reccount());
    return static_cast<int>(std::max(count, last)) + 1;
}

current_order_form::current_order_form(shell::context& ctx, std::string type_letter,
                                       double supplier)
    : ctx_(ctx), type_(std::move(type_letter)), supplier_(supplier) {}

std::vector<order_line> current_order_form::lines() const {
    return current_lines(ctx_);
}

order_totals current_order_form::totals() const {
    return totals_of(lines());
}

bool current_order_form::can_zero() const {
    return !lines().empty();
}
bool current_order_form::can_print() const {
    return !lines().empty();
}
bool current_order_form::can_register() const {
    return !registered_;
}
bool current_order_form::can_send() const {
    return registered_ && lines_written_ > 0;
}

bool current_order_form::set_quantity(int64_t recno, double quantity) {
    store::table* zm = zm_table(ctx_);
    if (!zm || !zm->go(recno) || zm->deleted()) return false;
    if (refused_for_the_order_file(ctx_, quantity, zm->number("CENA"))) return false;
    if (!zm->replace({{"ILOSC", quantity}, {"TIME_REJ", ctx_.clock->now()}})) return false;
    changed_ = true;
    return true;
}

bool current_order_form::zero() {
    const msg_answer a =
        ctx_.note->message(zero_title, zero_question, msg_icon::question, msg_buttons::yes_no);
    if (a != msg_answer::yes) return false;
    store::table* zm = zm_table(ctx_);
    if (!zm) return false;
    remove_all(*zm);
    changed_ = true;
    return true;
}

bool current_order_form::register_order() {
    const std::vector<order_line> ls = lines();
    const bool any_code =
        std::any_of(ls.begin(), ls.end(), [](const order_line& l) { return !l.kod_prod.empty(); });
    if (!any_code) {
        ctx_.note->message(nothing_title, nothing_to_register_text, msg_icon::exclamation,
                           msg_buttons::ok, 4000);
        return false;
    }
    if (!open_archive(ctx_)) return false;
    store::table* zma = ctx_.areas.at(zma_alias);
    store::table* zmp = ctx_.areas.at(zmp_alias);
    const date_time moment = ctx_.clock->now();
    const date_time today{moment.year, moment.month, moment.day, 0, 0, 0};

    // The number is read in the transaction that writes the order, with
    // every other copy's registrations held off until it commits: two
    // workstations registering at once never take the same number.
    store::database& db = zma->db();
    if (!db.begin()) return false;
    const int number = db.hold_appends("ZAM_ARCH") ? next_order_number(ctx_) : 0;
    if (number <= 0) {
        db.rollback();
        return false;
    }
    bool ok = zma->append({{"DATA", today},
                           {"NUM_EWID", double(number)},
                           {"TIME_REJ", moment},
                           {"FORMAT", type_},
                           {"DOSTAWCA", supplier_}});
    const int64_t header = zma->recno();
    double value = 0;
    int n = 0;
    for (const order_line& l : ls) {
        if (!ok) break;
        ++n;
        ok = zmp->append({{"DATA", today},
                          {"NUM_EWID", double(number)},
                          {"TIME_REJ", moment},
                          {"KOD_PROD", l.kod_prod},
                          {"NAZWA", l.nazwa},
                          {"JEDN_MIARY", l.jedn_miary},
                          {"CENA", l.cena},
                          {"VAT", l.vat},
                          {"ILOSC", l.ilosc},
                          {"LICZ_PORZ", double(n)},
                          {"PRIOR", l.prior},
                          {"INDEKS", l.indeks}});
        value += l.ilosc * l.cena;
    }
    ok = ok && zma->go(header) && zma->replace("WARTOSC", value);
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    registered_ = true;
    changed_ = true;
    num_ewid_ = number;
    time_rej_ = moment;
    lines_written_ = n;
    value_ = value;
    return true;
}

bool current_order_form::send() {
    const bool sent = send_zam(ctx_, num_ewid_, time_rej_);
    close();
    return sent;
}

void current_order_form::close() {
    if (closed_) return;
    closed_ = true;
    store::table* zm = zm_table(ctx_);
    if (!zm) return;
    if (registered_) remove_all(*zm);
    if (changed_) save_current_order(ctx_, type_);
}

}  // namespace orb::orders
