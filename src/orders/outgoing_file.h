// The outgoing record file: how every message to the supplier (order lines,
// availability queries, vehicle and service reports) travels. Each message
// is one small unit (orders/order_file.h, orders/query_file.h,
// vehicles/sale_report.h ...) naming its outgoing_kind, the key of its
// file's name and its records; send_records does the rest.
//
//   name     stamp (YYYYMMDDhhmmss) + "_" + key + "_" + customer number as six
//            digits + "." + extension, e.g. 20120302090503_000007_000123.zmc
//   staging  the record file XML form of the table, written to the data
//            folder's "temp/" under that name (created when missing),
//            replacing a file of that name
//   upload   FtpPut as a text transfer to glob_fol + name
//   cleanup  the staged file is deleted after the attempt, whatever happened
//
// send_outgoing answers true only when the server stored the file. A run
// without a customer profile (no customer number) attempts nothing and shows
// nothing; the caller reports the failure. A table
// that cannot be written as a record file or a staging folder that cannot be
// written shows why (title "Nic z tego...", 4 s) and uploads nothing; the FTP
// client shows its own messages for a failed upload. The caller shows the
// message kind's own outcome.
#pragma once

#include <string>
#include <vector>

#include "common/clock.h"
#include "formats/record_xml.h"
#include "shell/context.h"
#include "store/table.h"

namespace orb::orders {

// A kind of outgoing record file: the record table its file carries (its
// name, "T_ZMC", and fields) and the extension of the file's name ("zmc").
struct outgoing_kind {
    store::table_def def;
    std::string ext;
};

std::string outgoing_name(const shell::context& ctx, const date_time& stamp, const std::string& key,
                          const std::string& ext);

// The staging folder, sys_dir + "temp/".
std::string staging_dir(const shell::context& ctx);

bool send_outgoing(shell::context& ctx, const formats::record_table& records,
                   const std::string& name);
// The same for a table of the store (its visible records from the top of its
// current order).
bool send_outgoing(shell::context& ctx, store::table& t, const std::string& name);

// Sends records as a file of the kind named outgoing_name(moment, key): the
// records go into a temporary table of the kind's fields under its name (a
// value that does not fit its field is refused by the engine and nothing is
// sent), which is sent as above and closed. true only when the server
// stored the file.
bool send_records(shell::context& ctx, const outgoing_kind& kind, const date_time& moment,
                  const std::string& key, const std::vector<store::record>& records);

}  // namespace orb::orders
