// A read-only grid model of text rows under fixed headings: what the vehicle
// windows show (registered sales, the vehicle lists, the pickers' lists).
// The rows are small lists the core has already read.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class QTableView;
class QWidget;

namespace orb::vehicles::ui {

class text_rows_model : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit text_rows_model(QStringList headings, QObject* parent = nullptr);

    void set_headings(QStringList headings);
    void set_rows(QVector<QStringList> rows);
    const QVector<QStringList>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

  private:
    QStringList headings_;
    QVector<QStringList> rows_;
};

// A read-only grid over a model: whole rows selected one at a time, no row
// numbers, the last column taking the rest of the width.
QTableView* make_read_only_grid(QAbstractItemModel* model, QWidget* parent);

}  // namespace orb::vehicles::ui
