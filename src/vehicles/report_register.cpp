#include "vehicles/report_register.h"

#include "common/dates.h"
#include "orders/send_zam.h"
#include "vehicles/sale_checks.h"

namespace orb::vehicles::report_register {

namespace {

void say(shell::context& ctx, const char* title, const std::string& text, msg_icon icon) {
    ctx.note->message(title, text, icon, msg_buttons::ok, 4000);
}

}  // namespace

date_time sent_at(const store::table& t) {
    return t.def().field(sent_field) ? t.date(sent_field) : date_time{};
}

bool send_and_stamp(shell::context& ctx, opener open, int64_t recno, const sender& send) {
    const date_time moment = ctx.clock->now();
    if (!send(moment)) {
        say(ctx, orders::transfer_failed_title, "Spróbuj ponownie...", msg_icon::exclamation);
        return false;
    }
    store::table* t = open(ctx);
    if (t && t->def().field(sent_field) && t->go(recno)) t->replace(sent_field, moment);
    return true;
}

store::table* unsent(shell::context& ctx, opener open, int64_t recno) {
    store::table* t = open(ctx);
    if (!t) return nullptr;
    if (recno <= 0 || !t->go(recno) || t->deleted()) {
        say(ctx, title_refused, "Nie znaleziono wskazanego zgłoszenia...", msg_icon::exclamation);
        return nullptr;
    }
    const date_time sent = sent_at(*t);
    if (!sent.empty()) {
        say(ctx, title_refused, "Zgłoszenie było już raz wysłane (" + ttoc(sent) + ")...",
            msg_icon::exclamation);
        return nullptr;
    }
    return t;
}

void in_record_order(store::table& t, const std::function<void()>& each) {
    const int order = t.order();
    const bool desc = t.descending();
    const int64_t at = t.recno();
    t.set_order(0);
    for (t.go_top(); !t.eof(); t.skip(1)) each();
    t.set_order(order, desc);
    if (at > 0) t.go(at);
}

std::string joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const auto& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

}  // namespace orb::vehicles::report_register
