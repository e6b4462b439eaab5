// The plain table view of the vehicle stock POJAZDY that a double click on
// the vehicle screen's picture opens: every record in record order, every
// field a column headed by its name, each cell editable. An edited cell is
// written to the record at once; a value that is not of the field's type or
// does not fit it is refused with a message and the cell keeps its value.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <vector>

#include "shell/context.h"
#include "store/catalogue.h"
#include "store/table.h"

class QTableView;

namespace orb::vehicles::ui {

class stock_model : public QAbstractTableModel {
    Q_OBJECT
  public:
    stock_model(shell::context& ctx, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& v, int role = Qt::EditRole) override;

  private:
    shell::context& ctx_;
    std::vector<store::field_def> fields_;
    std::vector<store::row> rows_;
};

class stock_browse : public QDialog {
    Q_OBJECT
  public:
    stock_browse(shell::context& ctx, QWidget* parent = nullptr);
    QTableView* grid() const { return grid_; }
    stock_model* model() const { return model_; }

  private:
    stock_model* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

}  // namespace orb::vehicles::ui
