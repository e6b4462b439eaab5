// The incoming file: every kind of file the supplier leaves on its FTP server
// for this customer (order confirmations, answers to availability queries,
// the catalogue update, stock and substitute sets; later the vehicle and
// service files) is one small unit behind incoming_kind, and one driver,
// fetch_incoming, takes in the files of any kind:
//
//   probe    the connection probe (a failure ends the run: connected false;
//            the probe has said why)
//   scan     the kind's remote folder with its mask; a listing that fails
//            is never taken for an empty folder: listing_failed, shown with
//            its cause ("Nie można odczytać listy plików na serwerze...")
//            unless the kind keeps quiet (a form that polls)
//   select   the rows the kind wants, in the listing's order (only the first
//            when the kind takes the newest set alone); skip() may leave one
//            unfetched, saying why
//   fetch    each part (a file or a pair: stem + extension) from the remote
//            folder into the kind's local folder of the data folder (created
//            when missing), as text or binary; a part that fails ends that
//            entry (later parts are not fetched), showing the part's own
//            problem text when it has one
//   server   kept: nothing is deleted. deleted: the server copy is deleted
//            once fetched; when that fails the copy is not read now (the
//            next run fetches it again). deleted_after_check: deleted once
//            the copy passed its check for damage (a damaged copy is fetched
//            again by the next run; a bad one is set aside and its server
//            file deleted all the same).
//   check    sound; damaged (the local copy is removed, the server keeps its
//            file, the next run fetches it again); or bad: the copy is set
//            aside to "import/bad" (orders/bad_files.h) with the reason
//   read     the kind's follow-up on a sound copy
//
// The scanner's login stays open while the files are fetched and deleted.
// Every entry the kind wanted gets a line in the report saying what became
// of it. Nothing of this goes to the error handler: a bad file is the
// supplier's problem, a failed transfer the FTP client's to show.
#pragma once

#include <string>
#include <vector>

#include "shell/context.h"
#include "transfer/ftp_dir.h"

namespace orb::orders {

// What happens to the server's copy of a fetched file.
enum class server_copy { kept, deleted, deleted_after_check };

// One file of an entry: the entry's stem + ext, fetched with the transfer
// type (1 text, 2 binary). problem, when not empty, is shown for 2 s with
// the cause as its detail when the fetch fails.
struct incoming_part {
    std::string ext;  // with its dot: ".zmp"
    int type = 1;
    std::string problem;
};

enum class incoming_outcome {
    skipped,        // not fetched: skip() said why
    fetch_failed,   // a part could not be fetched (failed_part says which)
    delete_failed,  // fetched, the server copy could not be deleted: not read now
    damaged,        // failed its check: removed locally, kept on the server
    set_aside,      // not readable as its kind: moved to "import/bad"
    taken,          // fetched, sound and read (read_ok says how the reading went)
};

// What became of one listed entry.
struct incoming_file {
    std::string listed;              // the name as the server listed it
    std::string stem;                // the name without its extension
    std::vector<std::string> local;  // the local paths, one per part
    incoming_outcome outcome = incoming_outcome::skipped;
    int failed_part = -1;  // the part whose fetch failed
    bool remote_deleted = false;
    bool read_ok = true;             // the kind's follow-up reported no failure
    std::string why;                 // why it was skipped or set aside
    std::vector<std::string> moved;  // the names set aside to "import/bad"
};

// A download in numbers, as a step of the transfer reports it.
struct incoming_summary {
    bool connected = false;
    bool listing_failed = false;
    int listed = 0;
    int fetched = 0;
    int set_aside = 0;  // fetched files that were not of the kind, moved to "import/bad"
    int remote_deleted = 0;
    bool ok() const { return connected && !listing_failed && fetched == listed; }
};

struct incoming_report {
    bool connected = false;       // the probe succeeded
    bool listing_failed = false;  // the remote folder could not be listed
    std::vector<incoming_file> files;

    int count(incoming_outcome o) const;
    int fetched() const;  // entries whose parts all arrived
    int remote_deleted() const;
    int moved() const;  // files set aside
    incoming_summary summary() const;
};

// A check's verdict on the fetched copies of one entry.
struct incoming_verdict {
    enum class what { sound, damaged, bad } is = what::sound;
    std::string reason;              // for bad: why it cannot be read as its kind
    std::vector<std::string> moved;  // for bad: what to set aside ("" = every part)
    static incoming_verdict sound() { return {}; }
    static incoming_verdict damaged() { return {what::damaged, "", {}}; }
    static incoming_verdict bad(std::string reason, std::vector<std::string> moved = {}) {
        return {what::bad, std::move(reason), std::move(moved)};
    }
};

class incoming_kind {
  public:
    virtual ~incoming_kind() = default;

    // As a set-aside message names a file of the kind ("stany i ceny").
    virtual std::string name() const = 0;
    // The folder on the server (ends with "/") and the mask of its files.
    virtual std::string remote_folder(const shell::context& ctx) const = 0;
    virtual std::string remote_mask(const shell::context& ctx) const = 0;
    // The sub-folder of the data folder the copies go to ("import/").
    virtual std::string local_folder() const = 0;
    virtual std::vector<incoming_part> parts() const = 0;
    virtual server_copy on_server() const = 0;

    // Whether a listed row is one of the kind's files (default: plain files).
    virtual bool wanted(const transfer::cs_result_row& row) const { return row.isfile; }
    // Only the first wanted row (the newest set) is taken.
    virtual bool first_only() const { return false; }
    // A failed listing is shown with its cause.
    virtual bool show_listing_failure() const { return true; }
    // The probe's "Połączenie dostępne..." goes as soon as the probe passed.
    virtual bool clear_probe_text() const { return false; }
    // Why an entry is not to be fetched now; "" fetches it.
    virtual std::string skip(shell::context&, const std::string& /*stem*/) { return ""; }
    // The verdict on the fetched copies (default: sound).
    virtual incoming_verdict check(shell::context&, const incoming_file&) {
        return incoming_verdict::sound();
    }
    // The follow-up on a sound copy; false when it reported a failure.
    virtual bool read(shell::context&, const incoming_file&) { return true; }
};

// Runs the probe, scan, fetch, server, check and read steps for the kind.
incoming_report fetch_incoming(shell::context& ctx, incoming_kind& kind);

// The name without its extension (from the last dot on).
std::string stem_of(const std::string& name);

}  // namespace orb::orders
