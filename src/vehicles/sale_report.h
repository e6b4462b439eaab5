// The vehicle release report S_WYD: a one-record table of 33 fields sent as
// an outgoing record file with the extension ".wyd" (orders/outgoing_file.h):
// named moment + "_" + the last six characters of the trimmed VIN + "_" +
// the customer number as six digits, staged in "temp/", uploaded to glob_fol,
// the staged file removed whatever the upload did.
//
// Values differ from the register's where the supplier wants them so: "U" or
// a blank for the Union assistance, consents "T", "N" or empty when
// undetermined, the source as a right-aligned three-character number
// ("  7"), and empty dates as 1899-12-30 (the record file's empty date).
// Texts are cut to the report's widths.
#pragma once

#include <string>

#include "common/clock.h"
#include "orders/outgoing_file.h"
#include "shell/context.h"
#include "store/catalogue.h"
#include "store/value.h"
#include "vehicles/sale_entry.h"

namespace orb::vehicles {

// The report as an outgoing record file: S_WYD and the extension "wyd".
const orders::outgoing_kind& sale_report_file();
const store::table_def& s_wyd_def();

// The report's one record, fields in the table's order.
store::record report_record(const sale_entry& e);

// The key of the file's name: the last six characters of the trimmed VIN.
std::string report_key(const std::string& vin);

// The report's file name for a VIN and the moment the transmission starts.
std::string report_name(const shell::context& ctx, const date_time& moment, const std::string& vin);

// Builds S_WYD and sends it; true only when the server stored the file. The
// caller shows the outcome ("Transfer nieudany..." on failure).
bool send_sale_report(shell::context& ctx, const sale_entry& e, const date_time& moment);

}  // namespace orb::vehicles
