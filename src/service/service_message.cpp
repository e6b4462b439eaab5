#include "service/service_message.h"

#include "common/codepage.h"
#include "orders/outgoing_file.h"
#include "orders/temp_table.h"
#include "vehicles/sale_report.h"

namespace orb::service {

std::string field_text(const std::string& s, int width) {
    return orders::rtrim(utf8_left(s, static_cast<size_t>(width)));
}

std::string message_name(const shell::context& ctx, const service_message& m,
                         const date_time& moment) {
    return orders::outgoing_name(ctx, moment, vehicles::report_key(m.vin), m.ext);
}

bool send_message(shell::context& ctx, const service_message& m, const date_time& moment) {
    return orders::send_outgoing(ctx, m.records, message_name(ctx, m, moment));
}

}  // namespace orb::service
