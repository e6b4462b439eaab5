// The transfer of "Pobierz / Wyślij dane" (also run on Yes to the screen's
// update prompt): fetches the supplier's newest data sets from its FTP
// server and reads them in, fetches the order confirmations and the answers
// to availability queries, and records the day of the transfer.
//
// transfer_data:
//  0. the data folder's transfer lock (transfer/transfer_lock.h) is taken
//     for the whole transfer; while another copy holds it the transfer
//     waits (lock_wait_ms), then refuses with "Transfer danych jest już
//     wykonywany na innym stanowisku..." ("Nic z tego...", 4 s) and changes
//     nothing. Holding it, the unfinished downloads a killed run left in
//     "import" and "ask_ans" are removed;
//  1. akt_uday = today; the akt_u group is saved to AKT_UZUP.MEM first, so
//     the update prompt is not shown again today whatever follows.
//  2. the update, stock and substitutes downloads (get_kat1, get_kat2,
//     get_zm), the confirmations intake (orders::get_ptz) and the answers
//     download (orders::get_ans), each whatever happened before it. A
//     message box the transfer has shown once (the same refusal of every
//     step of an unreachable server) is not shown again;
//  3. when every step worked and no file was set aside, "Zakończono
//     transfer plików i aktualizację..." under "Gotowe..." (4 s); otherwise
//     "Zakończono transfer plików z problemami..." under "Są problemy..."
//     naming the steps that failed and the files set aside;
//  4. the list that was shown is to be shown again (pole_num of the result).
//
// A data-pair download (get_pair) takes in the newest set of a kind as an
// incoming file (pricelist/incoming_pairs.h over orders/incoming_file.h):
// the connection probe (its failure messages come from the FTP client; the
// step then ends); a scan of glob_fol with the kind's mask (a failed
// listing is shown with its cause and fails the step); nothing listed: the
// step ends. The outcome says what became of the first listed set. A set
// already read thus keeps its local files until a newer set has been
// fetched.
//
// Everything runs on the calling thread; files go to the data folder's
// "import" folder, which is created when missing.
#pragma once

#include <string>
#include <vector>

#include "orders/answers.h"
#include "orders/confirmations.h"
#include "shell/context.h"

namespace orb::pricelist {

inline constexpr const char* transfer_done_title = "Gotowe...";
inline constexpr const char* transfer_done_text = "Zakończono transfer plików i aktualizację...";
inline constexpr const char* transfer_problems_title = "Są problemy...";
inline constexpr const char* transfer_busy_text =
    "Transfer danych jest już wykonywany na innym stanowisku...";
inline constexpr int transfer_done_ms = 4000;

enum class pair_kind { update, stock, substitutes };

enum class pair_outcome {
    no_connection,     // the probe failed (it said why)
    list_failed,       // the listing failed (shown with its cause)
    none_listed,       // the server holds no file of the kind
    set_aside_before,  // the listed set was set aside by an earlier transfer
    same_stamp,        // the set is the remembered update
    first_failed,      // the companion could not be fetched
    second_failed,     // the table could not be fetched
    set_aside,         // fetched, not readable as its kind: set aside
    read,              // fetched and read in (the follow-up ran)
    read_failed,       // fetched; the follow-up reported a failure
};

struct pair_report {
    pair_outcome outcome = pair_outcome::no_connection;
    std::string stem;  // the stem taken from the listing ("" before)
};

// The remote mask of a kind: "??????????????_info.*", "_stan", "_zami".
std::string pair_mask(pair_kind kind);

// One data-pair download; remembered_stamp is the update stamp the screen
// took when it became active.
pair_report get_pair(shell::context& ctx, pair_kind kind, const std::string& remembered_stamp);
inline pair_report get_kat1(shell::context& ctx, const std::string& stamp) {
    return get_pair(ctx, pair_kind::update, stamp);
}
inline pair_report get_kat2(shell::context& ctx, const std::string& stamp) {
    return get_pair(ctx, pair_kind::stock, stamp);
}
inline pair_report get_zm(shell::context& ctx, const std::string& stamp) {
    return get_pair(ctx, pair_kind::substitutes, stamp);
}

struct transfer_request {
    int pole_num = 0;              // the list the screen shows
    std::string remembered_stamp;  // akt_uzup as the screen took it
    int lock_wait_ms = 5000;       // how long to wait for another copy's transfer
};

struct transfer_result {
    bool refused = false;    // another copy's transfer held the data folder: nothing ran
    int pole_num = 0;        // the list to reopen and redraw: the one shown before
    bool day_saved = false;  // AKT_UZUP.MEM was written with today's akt_uday
    // The basic list CENY_XX (or ZAMIEN) was written: the screen redraws.
    bool basic_list_changed = false;
    pair_report update, stock, substitutes;
    orders::ptz_report confirmations;
    orders::ans_report answers;
    std::vector<std::string> set_aside;  // the files this transfer set aside
    // Every step reached its end without a connection, listing or fetch
    // failure, and no file had to be set aside.
    bool all_ok() const;
};

transfer_result transfer_data(shell::context& ctx, const transfer_request& req);

// The button's entry without a screen: list 0, the remembered stamp taken
// from akt_uzup now. true when every step ended without a failure and no
// file was set aside.
bool transfer_data(shell::context& ctx);

}  // namespace orb::pricelist
