// The grid model of the substitutes viewer: "Lp.", "Oznaczenie", "Nazwa";
// a row is yellow when the substitute is in the catalogue, grey otherwise.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "orders/substitute_list.h"

namespace orb::orders::ui {

class substitutes_model : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit substitutes_model(std::vector<substitute> rows, QObject* parent = nullptr)
        : QAbstractTableModel(parent), rows_(std::move(rows)) {}
    const std::vector<substitute>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    std::vector<substitute> rows_;
};

}  // namespace orb::orders::ui
