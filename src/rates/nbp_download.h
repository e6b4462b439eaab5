// The download of the central bank's rate tables into TAB_KUR: for table
// numbers from start up to 366, the days after the last found date are
// tried one by one (never past to, today or the end of the last found
// date's year) under the names "a" + number with three digits + "z" + yymmdd
// + ".xml" in "/Kursy/xml/". A table A that loads is read and stored, its
// day and number become the last found ones and the table C of the same
// number and day is loaded and stored too. The walk ends when the last
// found date reaches to, or after two numbers in a row were not found.
//
// The requests are made, and what loaded is read, in a thread of their own
// while the calling thread stores the tables read before; the view, the
// settings, the notifier and the database are used on the calling thread
// only. Every request goes through one HTTP session (one connection kept
// alive) and is watched for watch_ms. When the watch runs out the download
// ends at once with "Problemy z połączeniem internetowym, spróbuj ponownie
// za chwilę..." (title "Nic z tego...", 4 s); when the server cannot be
// reached at all it ends with a message saying why. What was stored before
// stays.
//
// A table A that loads but cannot be read counts as published (the walk goes
// on after it) and stores nothing, its table C not even tried; a table A
// that is read but cannot be written stores nothing, nor does its table C
// (already asked for by then); a table C that cannot be read or written is
// skipped, the mid rates of its table A stay. A table is written whole or
// not at all. Each such document and each position that stores nothing gets
// a line in the transfer log and is named in one closing message. Every
// request has its line in the transfer log.
//
// While it runs the notifier shows the waiting text "C Z E K A J . . . trwa
// odczyt danych ze strony NBP..."; at the end the wal_ settings are saved to
// WALUTY.MEM and the waiting text is removed.
#pragma once

#include <string>
#include <vector>

#include "common/clock.h"
#include "rates/nbp_table.h"
#include "shell/context.h"
#include "store/database.h"
#include "transfer/http_session.h"

namespace orb::rates {

inline constexpr const char* nbp_path = "/Kursy/xml/";
inline constexpr const char* wait_text = "C Z E K A J . . . trwa odczyt danych ze strony NBP...";
inline constexpr const char* timeout_title = "Nic z tego...";
inline constexpr const char* timeout_text =
    "Problemy z połączeniem internetowym, spróbuj ponownie za chwilę...";
inline constexpr int default_watch_ms = 4000;

// "a005z120109.xml": the document name of table kind and number on day.
std::string table_name(table_kind kind, int number, const date_time& day);

// A document the download read and stored.
struct table_read {
    std::string name;  // "a005z120109.xml"
    table_kind kind = table_kind::a;
    std::string number;  // numer_tabeli
    date_time published;
    int stored = 0;  // positions written
};

// What the download shows while it runs (the rate form's two progress fields
// and its details; the command line's output).
class download_view {
  public:
    virtual ~download_view() = default;
    virtual void working_on(const std::string& text) = 0;  // the text being worked on
    virtual void countdown(const std::string& text) = 0;   // 366 - t, mask "999"
    virtual void table_stored(const table_read&) {}
};

enum class download_end {
    normal,       // ended by the walk (nothing new published included)
    timed_out,    // the watch ran out
    unreachable,  // the server could not be reached (or its address is not usable)
};

struct download_outcome {
    download_end end = download_end::normal;
    std::vector<table_read> read;
    std::vector<std::string> problems;  // documents and positions that stored nothing
    int requests = 0;
};

struct download_options {
    int watch_ms = default_watch_ms;
};

// One download from from to to starting at table number start, into the
// TAB_KUR of db. If from is earlier than 1 January of the previous year it
// is replaced by 1 January of the current year.
download_outcome download_tables(shell::context& ctx, store::database& db,
                                 transfer::http_session& http, date_time from, date_time to,
                                 int start, download_view& view, const download_options& opts = {});

}  // namespace orb::rates
