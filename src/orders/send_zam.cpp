// Sending a registered order: its lines as an order file (order_file.h) and
// the order stamped as sent when the server has the file.
#include "orders/send_zam.h"

#include <cstdio>
#include <vector>

#include "common/dates.h"
#include "common/text.h"
#include "orders/order_archive.h"
#include "orders/order_file.h"
#include "orders/temp_table.h"

namespace orb::orders {
namespace {

constexpr const char* title_nothing = "Nic z tego...";
constexpr const char* title_done = "Gotowe...";
constexpr const char* lines_key = "dtoc(data)+STR(num_ewid,6)+TTOC(time_rej)";

// The key of tag 2 of ZAM_ARCH: STR(num_ewid,6)+TTOC(time_rej).
std::string header_key(int num_ewid, const date_time& time_rej) {
    char num[16];
    std::snprintf(num, sizeof num, "%6d", num_ewid);
    return num + ttoc(time_rej);
}

// The order's lines (ZAM_PART order 1 from the order's key while the key
// matches) as lines of the order file.
std::vector<store::record> order_lines(store::table& zmp, const std::string& prefix) {
    const int order = zmp.order();
    const int64_t at = zmp.recno();
    std::vector<store::record> lines;
    if (zmp.set_order(1) && zmp.seek(prefix)) {
        for (; !zmp.eof() && zmp.key().rfind(prefix, 0) == 0; zmp.skip(1)) {
            lines.push_back(order_file_line(static_cast<int>(lines.size()) + 1,
                                            rtrim(zmp.text("KOD_PROD")), rtrim(zmp.text("NAZWA")),
                                            zmp.number("ILOSC"), zmp.number("CENA"),
                                            rtrim(zmp.text("PRIOR")), zmp.number("INDEKS")));
        }
    }
    zmp.set_order(order);
    if (at > 0) zmp.go(at);
    return lines;
}

}  // namespace

bool send_zam(shell::context& ctx, int num_ewid, const date_time& time_rej) {
    auto say = [&](const char* title, const std::string& text, msg_icon icon) {
        ctx.note->message(title, text, icon, msg_buttons::ok, 4000);
    };
    const std::string shown = std::to_string(num_ewid);
    store::table* zma = ensure_open(ctx, "ZAM_ARCH", zma_alias);
    store::table* zmp = zma ? ensure_open(ctx, "ZAM_PART", zmp_alias) : nullptr;
    if (!zma || !zmp) return false;  // open_dbc has said why

    const int order = zma->order();
    const bool desc = zma->descending();
    const int64_t was_at = zma->recno();
    if (!zma->set_order(2) || !zma->seek(header_key(num_ewid, time_rej))) {
        zma->set_order(order, desc);
        if (was_at > 0) zma->go(was_at);
        say(title_nothing, "Nie znaleziono wskazanego zamówienia...", msg_icon::exclamation);
        return false;
    }
    const int64_t header = zma->recno();
    zma->set_order(order, desc);
    zma->go(header);
    const date_time sent_at = zma->date("TIME_WYS");
    if (!sent_at.empty()) {
        say(title_nothing, "Zamówienie było już raz wysłane (" + ttoc(sent_at) + ")...",
            msg_icon::exclamation);
        return false;
    }

    bool sent = send_records(ctx, order_file(), time_rej, order_file_key(num_ewid),
                             order_lines(*zmp, zma->eval_key(lines_key)));

    if (sent) {
        // The engine writes through at once: the stamp is on disk when
        // replace returns.
        sent = zma->go(header) &&
               zma->replace({{"TIME_WYS", ctx.clock->now()}, {"RODZ_WYS", std::string("A")}});
        if (sent) {
            say(title_done, "Zamówienie nr: " + shown + " zostało wysłane...",
                msg_icon::information);
        }
        return sent;
    }
    say(transfer_failed_title, "Spróbuj ponownie (zamówienie nr: " + shown + ")",
        msg_icon::exclamation);
    return false;
}

}  // namespace orb::orders
