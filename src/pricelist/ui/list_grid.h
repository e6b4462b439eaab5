// The price-list grid: the table view the work screen shows its list in,
// set up once here so the screen and the opening benchmark paint the same
// grid. Rows are selected whole, one at a time, never edited; the row
// header is hidden and rows have one fixed height; no text wraps.
//
// Its cells are painted by list_cell_painter: the cell's background (the
// model's BackgroundRole colour, or the selection; a row of one colour is
// filled at once), and the DisplayRole text
// in one line, aligned by TextAlignmentRole and coloured by ForegroundRole,
// through glyph_line. It asks the model for those four roles only. The grid
// lines are filled as one-pixel rectangles over the painted cells, where
// the table view would stroke them with a pen.
#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

#include "pricelist/ui/glyph_line.h"

namespace orb::pricelist::ui {

class list_cell_painter : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The colour the grid has already filled the current row with: cells of
    // that colour leave their background as it is. Invalid: none.
    void set_row_fill(const QColor& c) { row_fill_ = c; }

  private:
    mutable glyph_line text_;
    QColor row_fill_;
};

class list_grid : public QTableView {
  public:
    explicit list_grid(QWidget* parent = nullptr);
    // The height of one row.
    int row_height() const;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    list_cell_painter* painter_ = nullptr;
};

}  // namespace orb::pricelist::ui
