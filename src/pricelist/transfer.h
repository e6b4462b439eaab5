// The transfer of "Pobierz / Wyślij dane" (also run on Yes to the screen's
// update prompt): fetches the supplier's newest data sets from its FTP
// server and reads them in, fetches the order confirmations and the answers
// to availability queries, and records the day of the transfer.
//
// transfer_data:
//  1. akt_uday = today; the akt_u group is saved to AKT_UZUP.MEM first, so
//     the update prompt is not shown again today whatever follows.
//  2. the update, stock and substitutes downloads (get_kat1, get_kat2,
//     get_zm), the confirmations intake (orders::get_ptz) and the answers
//     download (orders::get_ans), each whatever happened before it;
//  3. "Zakończono transfer plików i aktualizację..." under "Gotowe..." (4 s);
//  4. the list that was shown is to be shown again (pole_num of the result).
//
// A data-pair download (get_pair): the connection probe (its failure
// messages come from the FTP client; the step then ends); a scan of glob_fol
// with the kind's mask; nothing listed: the step ends, local files kept.
// Otherwise every local file of the kind in "import" is deleted, and the
// first listed entry's stem (its name without the extension) is taken: when
// its first 14 characters equal the remembered update stamp the step ends;
// else stem.drl is fetched as text and stem.dbf byte for byte into "import"
// (a failure shows the kind's first or second problem message for 2 s and
// ends the step), then the follow-up: the update import read_uzup, the stock
// table applied to CENY_XX, or the substitutes import read_zami.
//
// Everything runs on the calling thread; files go to the data folder's
// "import" folder, which is created when missing.
#pragma once

#include <string>

#include "orders/answers.h"
#include "orders/confirmations.h"
#include "shell/context.h"

namespace orb::pricelist {

inline constexpr const char* transfer_done_title = "Gotowe...";
inline constexpr const char* transfer_done_text = "Zakończono transfer plików i aktualizację...";
inline constexpr int transfer_done_ms = 4000;
inline constexpr int problem_ms = 2000;

enum class pair_kind { update, stock, substitutes };

enum class pair_outcome {
    no_connection,  // the probe failed (it said why)
    none_listed,    // the server holds no file of the kind
    same_stamp,     // the set is the remembered update
    first_failed,   // the companion could not be fetched
    second_failed,  // the table could not be fetched
    read,           // fetched and read in (the follow-up ran)
    read_failed,    // fetched; the follow-up reported a failure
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
};

struct transfer_result {
    int pole_num = 0;        // the list to reopen and redraw: the one shown before
    bool day_saved = false;  // AKT_UZUP.MEM was written with today's akt_uday
    // The basic list CENY_XX (or ZAMIEN) was written: the screen redraws.
    bool basic_list_changed = false;
    pair_report update, stock, substitutes;
    orders::ptz_report confirmations;
    orders::ans_report answers;
    // Every step reached its end without a connection or fetch failure.
    bool all_ok() const;
};

transfer_result transfer_data(shell::context& ctx, const transfer_request& req);

// The button's entry without a screen: list 0, the remembered stamp taken
// from akt_uzup now. true when every step ended without a failure.
bool transfer_data(shell::context& ctx);

}  // namespace orb::pricelist
