// The price-list grid's model: a read-only table model over the cursor of
// the list table (CEN_ZEW), which never loads the list and never counts it.
//
// Design. Rows are read from the cursor in windows of consecutive records
// (fetch(n) after a seek or a go), at most a few windows are kept, and a
// window is read only when the view asks for a row outside them. Two modes:
//
//  - small list (the span of record numbers, two indexed look-ups, is at
//    most small_list): every row is read when the list is bound; row i is
//    the i-th record in the current order, rowCount is exact.
//  - large list: a virtual row space of rowCount = that span, at most
//    most_rows; binding reads no rows, only the first and last keys. The
//    cap keeps what the view holds per row (its row header keeps an entry
//    for every row) from growing with the list; past it a row stands for
//    more than one record, which the key mapping of jumps already allows.
//    Row 0 is the first record and the last row the last one. The view's
//    scroll bar is therefore proportional, like position_estimate. A row
//    next to a held window is read by continuing that window (keyset: after
//    its last key or before its first), except in the first and last window
//    of rows, which are read from the first record and back from the last so
//    the ends always show the ends of the list; any other row is a jump: its
//    fraction of the row space becomes a key between the first and last
//    keys, sought with near=true, and a window is read around it. When a
//    window runs into the start or the end of the list the row space is
//    corrected (rows before the first record or after the last are removed,
//    posted to the event loop, never during painting), so the view never
//    shows rows that are not there.
//
// The cursor's own current record is the screen's: every read puts it back
// where it was (go by record number), so the model never moves the item the
// record display shows. show_current places a window around the cursor's
// record (before_found rows before it, a window from it on) and answers its
// row, for the view to scroll to after a search or a sort; the view shows it
// best at the top (QAbstractItemView::PositionAtTop). The row follows the
// item's key between the first and last keys, the same mapping jumps use:
// it keeps the key order but is not uniform (codes of digits crowd into a
// narrow band of the key space), so in a large list a row number is a place
// in the list, not a count of the items before it.
//
// Rows of a table with substitute colours (the basic list) are yellow when
// the item has a ZAMIEN pair and light grey otherwise.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "pricelist/list_types.h"
#include "store/table.h"

namespace orb::pricelist {

class list_model : public QAbstractTableModel {
    Q_OBJECT
  public:
    struct options {
        int window = 40;        // rows read per window (a screen of the grid)
        int small_list = 40;    // lists of at most this many rows are held whole
        int kept_windows = 6;   // at most this many windows are held
        int before_found = 8;   // rows read before the item show_current places
        int most_rows = 10000;  // the largest row space of a large list
    };

    explicit list_model(QObject* parent = nullptr);
    list_model(options o, QObject* parent);

    // Binds the grid to the list table t with the columns of type; currency
    // is what the "Wal." columns show; zamien (may be null) colours the rows
    // of a type with substitute colours. t == nullptr empties the grid. The
    // model does not own the tables; bind(nullptr, ...) or clear() before
    // they close.
    void bind(store::table* t, const list_type* type, std::string currency,
              store::table* zamien = nullptr);
    void clear();
    // Lets go of the tables but keeps showing the rows it holds (while a
    // transfer or an import works on the tables under the grid); rows not
    // held show empty. bind or clear ends it.
    void freeze();

    // Rebuilds the rows around the cursor's current record (after a search,
    // a sort or a change of the list) and answers its row, -1 when the
    // cursor is on no record.
    int show_current();
    // Forgets every held row (the rows shown are read again when painted).
    void refresh();

    // The record number shown in a row (0 when the row shows none), and the
    // cursor moved onto it (false when there is none), for a click.
    int64_t recno_at(int row) const;
    bool go_row(int row);

    bool is_virtual() const { return virtual_; }
    // Counters for tests and benchmarks: records read, windows read.
    int64_t rows_read() const { return rows_read_; }
    int windows_read() const { return windows_read_; }
    int held_rows() const;

    static QColor substitute_colour() { return QColor(Qt::yellow); }
    static QColor plain_colour() { return QColor(Qt::lightGray); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Every role asked for a cell at once, the row found once (the grid's
    // painter asks this way).
    void multiData(const QModelIndex& index, QModelRoleDataSpan roles) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    struct held_row {
        int64_t recno = 0;
        std::vector<store::value> values;
        bool substitutes = false;
    };
    // A run of consecutive records shown in rows first .. first + rows - 1.
    struct window {
        int first = 0;
        std::vector<held_row> rows;
        bool at_start = false;  // rows[0] is the first record
        bool at_end = false;    // rows.back() is the last record
    };

    void rebuild();
    void read_end_keys();
    int64_t span_estimate() const;
    bool numeric_field(const std::string& field) const;
    QVariant role_data(const held_row* h, const grid_column& c, int column, int role) const;
    const held_row* find_row(int row) const;
    const held_row* load_row(int row) const;
    void place_jump(int row) const;
    void extend_after(window& w) const;
    void extend_before(window& w) const;
    void trim(window& w, bool keep_front) const;
    window read_around(int before) const;
    void adopt(window w) const;
    void request_fix() const;
    void apply_fix();
    std::vector<held_row> read(int n) const;
    void restore(int64_t recno, bool eof) const;
    std::string seek_key_for(double fraction) const;
    double fraction_of(const std::string& key) const;

    options opt_;
    store::table* t_ = nullptr;
    store::table* zamien_ = nullptr;
    const list_type* type_ = nullptr;
    std::string currency_;
    bool virtual_ = false;
    int row_count_ = 0;
    mutable std::deque<window> windows_;
    mutable int64_t rows_read_ = 0;
    mutable int windows_read_ = 0;
    std::string lo_key_, hi_key_;  // keys of the first and last records
    int order_ = 0;
    int code_field_ = -1;              // position of KOD_PROD in the list table's fields
    std::vector<bool> right_aligned_;  // per column: numbers are right-aligned
    bool desc_ = false;
    mutable bool fix_pending_ = false;
};

}  // namespace orb::pricelist
