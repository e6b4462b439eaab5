#include "vehicles/sources.h"

#include <cstdio>

#include "common/codepage.h"
#include "orders/temp_table.h"
#include "vehicles/sale_checks.h"
#include "vehicles/vehicle_tables.h"

namespace orb::vehicles {

namespace {

std::string code_key(int kod) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d", kod);
    return buf;
}

}  // namespace

std::optional<std::vector<source_row>> list_sources(shell::context& ctx) {
    store::table* src = source_table(ctx);
    if (!src || !src->set_order(1)) return std::nullopt;
    std::vector<source_row> rows;
    for (src->go_top(); !src->eof(); src->skip(1))
        rows.push_back(
            {src->recno(), static_cast<int>(src->number("KOD")), orders::rtrim(src->text("OPIS"))});
    return rows;
}

int proposed_source_code(const std::vector<source_row>& rows) {
    int high = 0;
    for (const auto& r : rows) high = std::max(high, r.kod);
    return high + 1;
}

bool save_source(shell::context& ctx, int kod, const std::string& opis) {
    if (kod < 1 || kod > 99) {
        ctx.note->message(title_refused, "Kod źródła musi być liczbą od 1 do 99...",
                          msg_icon::exclamation, msg_buttons::ok, 4000);
        return false;
    }
    store::table* src = source_table(ctx);
    if (!src || !src->set_order(1)) return false;
    const std::string text = utf8_left(orders::rtrim(opis), 60);
    if (src->seek(code_key(kod))) return src->replace("OPIS", text);
    return src->append({{"KOD", double(kod)}, {"OPIS", text}});
}

}  // namespace orb::vehicles
