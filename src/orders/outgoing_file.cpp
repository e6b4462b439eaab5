#include "orders/outgoing_file.h"

#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"
#include "common/dates.h"
#include "orders/supplier_ftp.h"
#include "orders/temp_table.h"
#include "store/record_xml_table.h"
#include "transfer/ftp_client.h"

namespace orb::orders {

std::string outgoing_name(const shell::context& ctx, const date_time& stamp_time,
                          const std::string& key, const std::string& ext) {
    return stamp(stamp_time) + "_" + key + "_" + customer_number6(ctx) + "." + ext;
}

std::string staging_dir(const shell::context& ctx) {
    return ctx.sys_dir + "temp/";
}

bool send_outgoing(shell::context& ctx, const formats::record_table& records,
                   const std::string& name) {
    auto refuse = [&](const std::string& text) {
        ctx.note->message(transfer::title_refused, text, msg_icon::stop, msg_buttons::ok, 4000);
        return false;
    };
    // Without the customer profile there is no customer number to name the
    // file by, nor a server to send it to: nothing is attempted, and the
    // message kind reports its failed sending.
    if (!ctx.profile_loaded || ctx.profile.glob_user_nr <= 0) return false;
    result<std::string> bytes = formats::write_record_xml(records);
    if (!bytes) return refuse("Nie można utworzyć pliku " + name + ": " + bytes.message());

    const std::string dir = staging_dir(ctx);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string local = dir + name;
    status written = write_file_atomic(local, *bytes);
    if (!written) {
        std::filesystem::remove(local, ec);
        return refuse("Nie można zapisać pliku " + local + ": " + written.message());
    }

    transfer::ftp_client ftp(supplier_ftp(ctx), *ctx.note, ctx.clock);
    const bool sent = ftp.FtpPut(local, ctx.profile.glob_fol + name, 1);
    std::filesystem::remove(local, ec);
    return sent;
}

bool send_outgoing(shell::context& ctx, store::table& t, const std::string& name) {
    return send_outgoing(ctx, store::record_table_of(t), name);
}

bool send_records(shell::context& ctx, const outgoing_kind& kind, const date_time& moment,
                  const std::string& key, const std::vector<store::record>& records) {
    store::table* t = recreate_temp(ctx, kind.def, kind.def.name);
    bool ok = t != nullptr;
    for (size_t i = 0; ok && i < records.size(); ++i) ok = t->append(records[i]);
    const bool sent = ok && send_outgoing(ctx, *t, outgoing_name(ctx, moment, key, kind.ext));
    ctx.areas.close(kind.def.name);
    return sent;
}

}  // namespace orb::orders
