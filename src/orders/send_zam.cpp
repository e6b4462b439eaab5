// Sending a registered order: its lines as a T_ZMC record file, uploaded as
// an outgoing record file named after the order's registration moment, and
// the order stamped as sent when the server has the file.
#include "orders/send_zam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/dates.h"
#include "common/rounding.h"
#include "common/text.h"
#include "orders/order_archive.h"
#include "orders/outgoing_file.h"
#include "orders/temp_table.h"
#include "store/field_codec.h"

namespace orb::orders {
namespace {

constexpr const char* title_nothing = "Nic z tego...";
constexpr const char* title_done = "Gotowe...";
constexpr const char* lines_key = "dtoc(data)+STR(num_ewid,6)+TTOC(time_rej)";

store::table_def t_zmc_def() {
    return {"T_ZMC",
            {{"LICZ_PORZ", 'N', 6, 0},
             {"KOD_PROD", 'C', 20, 0},
             {"NAZWA", 'C', 50, 0},
             {"ILOSC", 'N', 10, 0},
             {"CENA", 'N', 12, 0},
             {"PRIOR", 'C', 1, 0},
             {"INDEKS", 'N', 8, 0}},
            {}};
}

// The key of tag 2 of ZAM_ARCH: STR(num_ewid,6)+TTOC(time_rej).
std::string header_key(int num_ewid, const date_time& time_rej) {
    char num[16];
    std::snprintf(num, sizeof num, "%6d", num_ewid);
    return num + ttoc(time_rej);
}

double thousandths(double v) {
    return round_decimals(v * 1000.0, 0);
}

// The largest value with `decimals` decimals (0..3) that a field of whole
// thousandths holds, as text: "9999999.99" for 10 digits and 2 decimals.
std::string thousandths_limit(const store::field_def& f, int decimals) {
    std::string s(static_cast<size_t>(f.width - 3), '9');
    if (decimals > 0) s += "." + std::string(static_cast<size_t>(std::min(decimals, 3)), '9');
    return s;
}

// Fills T_ZMC with the order's lines (ZAM_PART order 1 from the order's key
// while the key matches); false when a line cannot be stored.
bool fill_lines(store::table& zmp, const std::string& prefix, store::table& zmc) {
    const int order = zmp.order();
    const int64_t at = zmp.recno();
    bool ok = zmp.set_order(1);
    int n = 0;
    if (ok && zmp.seek(prefix)) {
        for (; ok && !zmp.eof() && zmp.key().rfind(prefix, 0) == 0; zmp.skip(1)) {
            ok = zmc.append({{"LICZ_PORZ", static_cast<double>(++n)},
                             {"KOD_PROD", rtrim(zmp.text("KOD_PROD"))},
                             {"NAZWA", rtrim(zmp.text("NAZWA"))},
                             {"ILOSC", thousandths(zmp.number("ILOSC"))},
                             {"CENA", thousandths(zmp.number("CENA"))},
                             {"PRIOR", rtrim(zmp.text("PRIOR"))},
                             {"INDEKS", zmp.number("INDEKS")}});
        }
    }
    zmp.set_order(order);
    if (at > 0) zmp.go(at);
    return ok;
}

}  // namespace

std::string order_file_refusal(double quantity, double price, int decimals) {
    const store::table_def def = t_zmc_def();
    const std::pair<const char*, double> values[] = {{"ILOSC", quantity}, {"CENA", price}};
    for (const auto& [name, v] : values) {
        const store::field_def& f = *def.field(name);
        const double kept = round_decimals(v, decimals);
        if (std::isfinite(kept) && store::number_fits(thousandths(kept), f.width, 0)) continue;
        const std::string what = std::string(name) == "ILOSC" ? "Ilość " : "Cena ";
        return what + fixed_text(v, decimals) + " nie zmieści się w pliku zamówienia: najwyżej " +
               thousandths_limit(f, decimals) + ".";
    }
    return "";
}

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

    store::table* zmc = recreate_temp(ctx, t_zmc_def(), "T_ZMC");
    bool sent = false;
    if (zmc && fill_lines(*zmp, zma->eval_key(lines_key), *zmc)) {
        const std::string name = outgoing_name(ctx, time_rej, strzero(num_ewid, 6), ext_order);
        sent = send_outgoing(ctx, *zmc, name);
    }
    ctx.areas.close("T_ZMC");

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
