// The order confirmations intake (get_ptz), a step of the transfer: the
// supplier's ".zmp" files fetched from the customer's own folder, checked,
// removed from the server and read into the order archive.
//
// Fetching, a kind of incoming file (orders/incoming_file.h): the
// connection probe (a failure ends the step with the probe's message; not
// even files already in "import" are read). The customer's folder
// (glob_fol + customer number as six digits + "/") is scanned with
// "??????????????_??????_??????.zmp"; every plain file, in the listing's
// order, is fetched as text to "import/" + its name. A copy that fails
// check_c_sum is deleted locally and the remote file stays (the next
// transfer fetches it again); a copy that passes has its remote file
// deleted. A failed fetch leaves both sides as they were.
//
// Reading: "import/old" is created when missing (still missing: nothing is
// read, the files wait). One intake time (the clock's now) serves the run.
// Every local file matching "??????????????_??????_" + customer number +
// ".zmp" (other customers' files are neither read nor moved), in sorted
// order: the order number (characters 16-21) and the order time (1-14) of
// its stem find the order header (ZAM_ARCH tag 2) for the order date
// (empty without a header); every record of the file except the checksum
// rows (kod_prod beginning with "C_SUM=") adds ilosc / 1000 to ilosc_pot of
// the order line with its licz_porz (ZAM_PART tag 1), setting time_pot and
// indeks, and appends one ZAM_POTW record (name, ordered code and price of
// the order line; empty and 0 when the line is not found). The file then
// replaces "import/old/" + stem + "._mp".
//
// A file that is not a readable record file (or whose name holds no valid
// order time) is set aside to "import/bad" (orders/bad_files.h) with a
// message naming it; a file that cannot be read from the disk is reported
// to the error handler and stays in "import" for the next transfer. The
// other files are still read. The order header is never changed. A listing
// of the customer's folder that fails is shown with its cause and fails the
// step (nothing listed is fetched; files already in "import" are read).
#pragma once

#include <string>
#include <vector>

#include "common/clock.h"
#include "formats/record_xml.h"
#include "orders/incoming_file.h"
#include "shell/context.h"

namespace orb::orders {

inline constexpr const char* zmp_remote_mask = "??????????????_??????_??????.zmp";
inline constexpr const char* confirmation_kind_name = "potwierdzenie zamówienia";

// The fetching of the confirmations: into "import/", deleted on the server
// once their checksum passed; read_confirmations reads them in.
class confirmation_kind : public incoming_kind {
  public:
    std::string name() const override { return confirmation_kind_name; }
    std::string remote_folder(const shell::context& ctx) const override;
    std::string remote_mask(const shell::context&) const override { return zmp_remote_mask; }
    std::string local_folder() const override { return "import/"; }
    std::vector<incoming_part> parts() const override { return {{".zmp", 1, ""}}; }
    server_copy on_server() const override { return server_copy::deleted_after_check; }
    incoming_verdict check(shell::context& ctx, const incoming_file& file) override;
};

struct ptz_report {
    bool connected = false;       // the probe succeeded
    int listed = 0;               // entries the scan found
    int fetched = 0;              // copies stored locally
    int failed_checksum = 0;      // copies deleted locally for a failed checksum
    int remote_deleted = 0;       // remote files removed
    int files_read = 0;           // files read into the archive and moved to "import/old"
    int files_kept = 0;           // files that could not be read from the disk, left in "import"
    int set_aside = 0;            // files that are not confirmations, moved to "import/bad"
    int lines = 0;                // ZAM_POTW records appended
    int lines_matched = 0;        // order lines found and updated
    bool listing_failed = false;  // the customer's folder could not be listed
    bool read_failed = false;     // "import/old" or the archive tables were not there
    // Everything listed was fetched and the files could be read in; files
    // set aside are the transfer's to report.
    bool ok() const { return connected && !listing_failed && fetched == listed && !read_failed; }
};

// The whole step: fetching, then reading.
ptz_report get_ptz(shell::context& ctx);

// The reading part alone, for the files already in "import"; counts go
// into report. false when "import/old" cannot be made or a table cannot be
// opened.
bool read_confirmations(shell::context& ctx, ptz_report& report);

// The fields of Z_TMP, the cursor a confirmation file is read into.
const std::vector<formats::record_field>& z_tmp_fields();

// The local mask of this customer's confirmations.
std::string zmp_local_mask(const shell::context& ctx);

}  // namespace orb::orders
