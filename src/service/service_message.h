// The service messages to the supplier: each kind is one outgoing record
// file unit (orders/outgoing_file.h) naming its record table and extension
// (przeglad.h S_PGL ".pgl", vehicle_terms.h S_ASS ".ass" and S_GWR ".gwr",
// history_query.h S_AHS ".ahs"), and one record. Each goes out named moment
// + "_" + the last six characters of the trimmed VIN + "_" + the customer
// number as six digits + "." + extension, staged in "temp/", uploaded as
// text to glob_fol, the staged copy removed whatever the upload did.
//
// Texts are cut to their field's width when the record is built; an empty
// date goes out as 1899-12-30 (the record file's empty date).
#pragma once

#include <string>

#include "common/clock.h"
#include "orders/outgoing_file.h"
#include "shell/context.h"
#include "store/value.h"

namespace orb::service {

struct service_message {
    const orders::outgoing_kind* kind = nullptr;
    store::record record;  // the file's one record
    std::string vin;       // the VIN the file is named after
};

// The text without blanks at its end, cut to width characters.
std::string field_text(const std::string& s, int width);

// Sends it; true only when the server stored the file. What went wrong has
// been shown by the outgoing file or the FTP client; the caller shows the
// kind's own outcome.
bool send_message(shell::context& ctx, const service_message& m, const date_time& moment);

}  // namespace orb::service
