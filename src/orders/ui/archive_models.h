// The two grid models of the order archive form. orders_model shows the
// registered orders newest first ("Data", "Wartość", "Frm.", "Dost.",
// "Dat.wys.", "ID", "Dat.rej.") on grey; details_model the lines of the
// selected order ("Oznaczenie", "Nazwa", "Ilość", "Cena netto",
// "Wart.netto", "Potwierdz.", "Data potw.", "Indeks", "Lp.", "Uwagi"), each
// row green, yellow or grey by its confirmation. Both are read-only.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "orders/order_archive.h"

namespace orb::orders::ui {

class orders_model : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    // Replaces the orders; keeps the rows (and the view's current row) when
    // their number is unchanged.
    void set_orders(std::vector<archive_order> orders);
    const std::vector<archive_order>& orders() const { return orders_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    std::vector<archive_order> orders_;
};

class details_model : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    void set_lines(std::vector<archive_line> lines);
    const std::vector<archive_line>& lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    std::vector<archive_line> lines_;
};

QColor colour_of(line_colour c);

}  // namespace orb::orders::ui
