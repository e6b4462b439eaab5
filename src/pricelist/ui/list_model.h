// The price-list grid's model: a read-only table model over the rows of the
// list table's cursor (CEN_ZEW) that a row_window (pricelist/row_window.h)
// reads, never loading the list and never counting it. The model turns a
// row into cells (cell_text of the list type), colours and alignment, and
// settles the row space when the rows found it out of line with the list:
// posted to the event loop, never during painting, so the view never shows
// rows that are not there. The view's scroll bar is proportional: in a
// large list a row number is a place in the list, not a count of the items
// before it. show_current answers the row of the cursor's record for the
// view to scroll to after a search or a sort; the view shows it best at the
// top (QAbstractItemView::PositionAtTop).
//
// Rows of a table with substitute colours (the basic list) are yellow when
// the item has a ZAMIEN pair and light grey otherwise.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <cstdint>
#include <string>
#include <vector>

#include "pricelist/screen/list_types.h"
#include "pricelist/screen/row_window.h"
#include "store/table.h"

namespace orb::pricelist::ui {

class list_model : public QAbstractTableModel {
    Q_OBJECT
  public:
    using options = row_window::options;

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

    bool is_virtual() const { return rows_.is_virtual(); }
    // Counters for tests and benchmarks: records read, windows read.
    int64_t rows_read() const { return rows_.rows_read(); }
    int windows_read() const { return rows_.windows_read(); }
    int held_rows() const { return rows_.held_rows(); }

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
    using held_row = row_window::held_row;

    bool numeric_field(const std::string& field) const;
    QVariant role_data(const held_row* h, const grid_column& c, int column, int role) const;
    const held_row* load_row(int row) const;
    void request_fix() const;
    void apply_fix();

    store::table* t_ = nullptr;
    const list_type* type_ = nullptr;
    std::string currency_;
    mutable row_window rows_;
    std::vector<bool> right_aligned_;  // per column: numbers are right-aligned
    mutable bool fix_pending_ = false;
};

}  // namespace orb::pricelist::ui
