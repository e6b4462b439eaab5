// The outgoing record file: how every message to the supplier (order lines,
// availability queries, vehicle and service reports) travels.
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

#include "common/clock.h"
#include "formats/record_xml.h"
#include "shell/context.h"
#include "store/table.h"

namespace orb::orders {

// The message kinds' extensions.
inline constexpr const char* ext_order = "zmc";
inline constexpr const char* ext_query = "ask";

std::string outgoing_name(const shell::context& ctx, const date_time& stamp, const std::string& key,
                          const std::string& ext);

// The staging folder, sys_dir + "temp/".
std::string staging_dir(const shell::context& ctx);

bool send_outgoing(shell::context& ctx, const formats::record_table& records,
                   const std::string& name);
// The same for a table of the store (its visible records from the top of its
// current order).
bool send_outgoing(shell::context& ctx, store::table& t, const std::string& name);

}  // namespace orb::orders
