// The rows of the price-list grid without the grid: a window of rows over the
// cursor of the list table (CEN_ZEW) that never loads the list and never
// counts it. The grid's model (ui/list_model.h) asks it for rows and turns
// them into cells.
//
// Rows are read from the cursor in windows of consecutive records (fetch(n)
// after a seek or a go), at most a few windows are kept, and a window is
// read only when a row outside them is asked for. Two modes:
//
//  - small list (the span of record numbers, two indexed look-ups, is at
//    most small_list): every row is read when the list is bound; row i is
//    the i-th record in the current order, row_count is exact.
//  - large list: a virtual row space of row_count = that span, at most
//    most_rows; binding reads no rows, only the first and last keys. The
//    cap keeps what a view holds per row from growing with the list; past
//    it a row stands for more than one record, which the key mapping of
//    jumps already allows. Row 0 is the first record and the last row the
//    last one, so a scroll bar over the rows is proportional. A row next to
//    a held window is read by continuing that window (keyset: after its last
//    key or before its first), except in the first and last window of rows,
//    which are read from the first record and back from the last so the ends
//    always show the ends of the list; any other row is a jump: its fraction
//    of the row space becomes a key between the first and last keys, sought
//    with near=true, and a window is read around it. When a window runs into
//    the start or the end of the list the row space must be corrected (rows
//    before the first record or after the last removed): the window asks for
//    it (take_fix_request) and the caller settles it later (settle_front,
//    settle_end), never while it is painting.
//
// The cursor's own current record is the screen's: every read puts it back
// where it was (go by record number), so the rows never move the item the
// record display shows. show_current places a window around the cursor's
// record (before_found rows before it, a window from it on) and answers its
// row; binding asks the table's seeks to read those rows with them
// (table::set_seek_window), so a search and the rows it shows are one read.
// The row follows the item's key between the first and last keys, the same
// mapping jumps use: it keeps the key order but is not uniform (codes of
// digits crowd into a narrow band of the key space), so in a large list a
// row number is a place in the list, not a count of the items before it.
//
// With a ZAMIEN table each row read knows whether its item (KOD_PROD) has a
// substitute pair: read with the rows when ZAMIEN is in the list's database,
// else looked up (the rows placed around an item at once).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "store/table.h"
#include "store/value.h"

namespace orb::pricelist {

class row_window {
  public:
    struct options {
        int window = 40;        // rows read per window (a screen of the grid)
        int small_list = 40;    // lists of at most this many rows are held whole
        int kept_windows = 6;   // at most this many windows are held
        int before_found = 8;   // rows read before the item show_current places
        int most_rows = 10000;  // the largest row space of a large list
    };

    struct held_row {
        int64_t recno = 0;
        std::vector<store::value> values;
        bool substitutes = false;
    };

    row_window();
    explicit row_window(options o);

    // Binds to the list table t (nullptr: no rows) and reads it from its
    // start; zamien (may be null) marks the rows with substitutes. The
    // tables are not owned.
    void bind(store::table* t, store::table* zamien);
    // Lets go of the tables, keeping the rows held (rows not held are empty).
    void freeze();
    bool frozen() const { return t_ == nullptr; }
    // Reads the rows again from the list's start.
    void rebuild();
    // Places a window around the cursor's record and answers its row; -1
    // (after a rebuild) when the cursor is on no record.
    int show_current();

    // The row, read when needed; nullptr for a row out of range or, frozen,
    // one not held.
    const held_row* row(int r);
    int row_count() const { return row_count_; }
    bool is_virtual() const { return virtual_; }

    // Whether a read found the row space out of line with the list since the
    // last call (the caller then settles it when it may change its rows).
    bool take_fix_request();
    // The first record to row 0: answers how many rows to remove at the top
    // (> 0) or insert (< 0), dropping windows above the first record;
    // shift_front applies the count.
    int settle_front();
    void shift_front(int rows);
    // The last record to the last row: answers the row count it calls for,
    // dropping windows past the last record; set_row_count applies it.
    int settle_end();
    void set_row_count(int n) { row_count_ = n; }
    // Nothing to settle when frozen, small or empty.
    bool can_settle() const { return t_ && virtual_ && !windows_.empty(); }

    // Counters for tests and benchmarks: records read, windows read, rows held.
    int64_t rows_read() const { return rows_read_; }
    int windows_read() const { return windows_read_; }
    int held_rows() const;

    // Where a key lies between the first and last keys, 0..1 (1 - that on a
    // descending order), and the key a fraction stands for: the inverse, so a
    // found item lands on the row a jump there reads.
    double fraction_of(const std::string& key) const;
    std::string seek_key_for(double fraction) const;
    // The keys of the first and last records in the current order.
    void set_end_keys(std::string lo, std::string hi, bool descending);

  private:
    // A run of consecutive records shown in rows first .. first + rows - 1.
    struct window {
        int first = 0;
        std::vector<held_row> rows;
        bool at_start = false;  // rows[0] is the first record
        bool at_end = false;    // rows.back() is the last record
    };

    void read_end_keys();
    int64_t span_estimate() const;
    const held_row* find_row(int row) const;
    void place_jump(int row);
    void extend_after(window& w);
    void extend_before(window& w);
    void trim(window& w, bool keep_front) const;
    window read_around(int before);
    void adopt(window w);
    std::vector<held_row> read(int n);
    std::vector<held_row> read_rows(int n);
    void mark_substitutes(std::vector<held_row>& a, std::vector<held_row>& b) const;
    void restore(int64_t recno, bool eof) const;

    options opt_;
    store::table* t_ = nullptr;
    store::table* zamien_ = nullptr;
    int code_field_ = -1;  // position of the code field in the list table's fields
    bool marks_ = false;   // the rows read carry their substitute marks
    bool virtual_ = false;
    int row_count_ = 0;
    std::deque<window> windows_;
    int64_t rows_read_ = 0;
    int windows_read_ = 0;
    std::string lo_key_, hi_key_;  // keys of the first and last records
    int order_ = 0;
    bool desc_ = false;
    bool fix_wanted_ = false;
};

}  // namespace orb::pricelist
