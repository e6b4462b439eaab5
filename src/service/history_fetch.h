// Fetching the service histories ("odśwież"): the connection probe (a
// failure stops it, the probe has said why), the scan of the customer's own
// folder (glob_fol + customer number as six digits + "/") for
// "??????????????_??????_??????.anh", and every listed file fetched as text
// into "import/" under its own name, deleted on the server only once its
// copy is complete. A fetched file that is no history (histories.h) is set
// aside to "import/bad" with its reason, named in a message and in the
// transfer log, so it never reaches the list; a listing that fails is shown
// with its cause and never taken for an empty folder.
#pragma once

#include <string>
#include <vector>

#include "orders/incoming_file.h"
#include "shell/context.h"

namespace orb::service {

inline constexpr const char* history_kind_name = "historia serwisowa";

// fetched: complete copies in "import/"; set_aside: fetched, but no history.
using history_fetch_report = orders::incoming_summary;

history_fetch_report fetch_histories(shell::context& ctx);

}  // namespace orb::service
