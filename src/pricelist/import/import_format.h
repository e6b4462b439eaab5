// One supplier price-list format of "import cennika": a small reader that
// turns the bytes of a file into records for the merge (import_merge.h).
// Every format is one file (import_n.cpp, import_z.cpp ...) that defines one
// import_format and the list type that names it (list_types.h); nothing else
// knows the formats' columns.
//
// Readers work on the whole content in memory, so they can be run on any
// bytes (tests, fuzzing): they never read outside data and never fail on
// content; a unit that is cut short leaves its missing fields blank, as the
// format says. Texts are decoded from Windows-1250 at this boundary.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/value.h"

namespace orb::pricelist {

// One accepted record: the code to store (cut to the field's width when a
// record is added), the lookup key before upper-casing, and the fields to
// write (upper-case names, values of the field's type). data_upd, data_rej
// and cena_old are the merge's business.
struct import_item {
    std::string code;
    std::string lookup;
    store::record fields;
};

// What a reader needs besides the bytes.
struct read_env {
    double glob_vat_a = 0;  // the standard VAT rate
};

// Receives the units (lines, blocks, rows) in file order. total() is
// called once before the first unit when the reader knows how many there
// are; unit() gets the accepted record (which it may move from: the reader
// fills it afresh for the next unit), or nullptr for a skipped unit, and
// returns false to stop reading.
class item_sink {
  public:
    virtual ~item_sink() = default;
    virtual void total(size_t units) = 0;
    virtual bool unit(import_item* item) = 0;
};

// How the progress label follows a format.
enum class progress_kind {
    count_up,           // the records read: 1, 2, 3 ...
    count_down,         // the staged records still to do, plain digits
    count_down_grouped  // "czekaj..." while staging, then 12,345 ...
};

// Outcome of reading: ok, or a message when the content cannot be read at
// all (only the workbook reader has such content).
struct read_outcome {
    bool ok = true;
    std::string message;
};

struct import_format {
    std::string_view letters;        // type letters that select it ("PC" for one format of two)
    std::string_view table;          // the list table
    std::string_view staging_table;  // staging table held exclusively during the import, or ""
    bool direct_file = false;        // read straight from the file: an unopenable file is reported
    std::string_view old_from;       // price field whose previous value goes to CENA_OLD, or ""
    size_t key_length = 0;           // characters of the lookup key
    progress_kind progress = progress_kind::count_up;
    read_outcome (*read)(std::string_view data, const read_env& env, item_sink& out) = nullptr;
    // The reader may run in a second thread (import_read_ahead.h). The
    // workbook reader reads the whole sheet before its first item, so a
    // second thread would gain nothing: it stays in the caller's.
    bool reads_ahead = true;
};

// The format of a type letter; nullptr for a letter that is none of them.
const import_format* find_import_format(std::string_view letter);
// Every format, in the order the settings form lists them.
const std::vector<const import_format*>& import_formats();

}  // namespace orb::pricelist
