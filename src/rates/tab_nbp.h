// The rate form tab_nbp without windows: what it asks, downloads and shows.
// The window (rates/ui/tab_nbp_form) only paints these answers.
//
// Opening: the newest stored date d and its table number n; when d is
// earlier than today (an empty d counts as earlier) and the user answers Yes
// to "Czy mam spróbować pobrać aktualną tabelę kursów?" (title "Wymagane
// połączenie z internetem!"), the previous year is caught up first when d
// lies before the current year (from 1 January of the previous year and
// table 1 when d is older still), then the current year up to today (from
// 1 January and table 1 after a catch-up). A download that times out or
// cannot reach the server ends the sequence.
//
// "Odśwież od pocz.roku": "Sprawdzić tabele kursów od dnia: " + 1 January of
// this year + "?" (title "Wymagane połączenie z internetem"); Yes downloads
// from 1 January to today starting at table 1.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rates/nbp_download.h"
#include "rates/rate_store.h"

namespace orb::rates {

inline constexpr const char* open_title = "Wymagane połączenie z internetem!";
inline constexpr const char* open_question = "Czy mam spróbować pobrać aktualną tabelę kursów?";
inline constexpr const char* refresh_title = "Wymagane połączenie z internetem";
inline constexpr int currency_buttons = 48;

// The server's base address: the setting nbp_url (trimmed), or the bank's
// public rate server when the setting is empty.
std::string nbp_base(const shell::context& ctx);

// One download of a sequence.
struct download_run {
    date_time from, to;
    int start = 1;
};
// The downloads the opening runs for the newest stored entry on today
// (empty when the newest date is not earlier than today).
std::vector<download_run> opening_runs(const newest_entry& newest, const date_time& today);
// The download of "Odśwież od pocz.roku".
download_run year_start_run(const date_time& today);
// The downloads of the command line's --from day: from the newest stored
// table before it in its year (1 January and table 1 when there is none),
// then, for a day of an earlier year, the current year from its start.
std::vector<download_run> runs_from(const newest_entry& before, const date_time& day,
                                    const date_time& today);

// Runs the downloads in order against the session's base, stopping after
// one that did not end normally. Answers the outcome of the last one run,
// with every table read.
download_outcome run_downloads(shell::context& ctx, store::database& db,
                               const std::vector<download_run>& runs, download_view& view,
                               const download_options& opts = {});

// The opening question and download; false when nothing was downloaded
// (not needed, or answered No). out gets the outcome.
bool opening_download(shell::context& ctx, store::database& db, download_view& view,
                      download_outcome& out, const download_options& opts = {});
// The question and download of "Odśwież od pocz.roku".
bool year_start_download(shell::context& ctx, store::database& db, download_view& view,
                         download_outcome& out, const download_options& opts = {});

// A currency button: its caption ("  EUR  -  euro"), whether bold, whether
// enabled (empty buttons are not).
struct currency_button {
    std::string code;
    std::string caption;
    bool bold = false;
    bool enabled = false;
};
// The 48 buttons: one per record of the newest stored date (order 2
// descending), the rest empty.
std::array<currency_button, currency_buttons> build_buttons(store::database& db,
                                                            const shell::settings_store& s);
// The caption of a code: two blanks, the upper-case code, "  -  ", its name.
std::string button_caption(std::string_view code, std::string_view name);
// The chosen currency a caption gives: the first three characters of the
// caption without its leading blanks.
std::string code_of_caption(std::string_view caption);

// The details of a TAB_KUR record as the form shows them.
struct rate_details {
    std::string heading;  // the code
    std::string name;     // from the name list ("" when it has none)
    std::string number;   // TABELA
    std::string date;     // DATA as YYYY.MM.DD
    std::string mid;      // KURS_SR with the mask "99.99999999"
    std::string unit;     // "zł / " + code
};
rate_details details_of(const shell::settings_store& s, std::string_view code,
                        std::string_view tabela, const date_time& data, double mid);

}  // namespace orb::rates
