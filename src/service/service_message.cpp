#include "service/service_message.h"

#include "common/codepage.h"
#include "orders/temp_table.h"
#include "vehicles/sale_report.h"

namespace orb::service {

std::string field_text(const std::string& s, int width) {
    return orders::rtrim(utf8_left(s, static_cast<size_t>(width)));
}

bool send_message(shell::context& ctx, const service_message& m, const date_time& moment) {
    return orders::send_records(ctx, *m.kind, moment, vehicles::report_key(m.vin), {m.record});
}

}  // namespace orb::service
