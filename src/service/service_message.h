// The service messages to the supplier, one unit per kind behind this one
// form: a one-record table (S_PGL, S_ASS, S_GWR, S_AHS) with its fields in
// order and the extension it travels under. Each goes out as an outgoing
// record file (orders/outgoing_file.h): named moment + "_" + the last six
// characters of the trimmed VIN + "_" + the customer number as six digits +
// "." + extension, staged in "temp/", uploaded as text to glob_fol, the
// staged copy removed whatever the upload did.
//
// Texts are cut to their field's width when the record is built; an empty
// date goes out as 1899-12-30 (the record file's empty date).
#pragma once

#include <string>

#include "common/clock.h"
#include "formats/record_xml.h"
#include "shell/context.h"

namespace orb::service {

struct service_message {
    formats::record_table records;  // one row
    std::string ext;                // "pgl", "ass", "gwr", "ahs"
    std::string vin;                // the VIN the file is named after
};

// The text without blanks at its end, cut to width characters.
std::string field_text(const std::string& s, int width);

// The file's name for the moment the transmission starts.
std::string message_name(const shell::context& ctx, const service_message& m,
                         const date_time& moment);

// Sends it; true only when the server stored the file. What went wrong has
// been shown by the outgoing file or the FTP client; the caller shows the
// kind's own outcome.
bool send_message(shell::context& ctx, const service_message& m, const date_time& moment);

}  // namespace orb::service
