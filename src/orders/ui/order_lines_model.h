// The grid model of the current-order form: the visible lines of ZM as the
// form's core answers them, columns "Indeks", "Oznaczenie", "Nazwa",
// "Jed.miary", "Cena", "VAT", "Ilość", "Dat.rej.". Every cell is grey but
// "Ilość", which is yellow and the only editable one; an edit goes to the
// core (set_quantity) and the model reads the lines back.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "orders/current_order_form.h"

namespace orb::orders::ui {

class order_lines_model : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int ilosc_column = 6;

    explicit order_lines_model(current_order_form& core, QObject* parent = nullptr);

    // Reads the lines again; keeps the rows when their number is unchanged.
    void reload();
    const std::vector<order_line>& lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    void quantity_edited();

  private:
    current_order_form& core_;
    std::vector<order_line> lines_;
};

}  // namespace orb::orders::ui
