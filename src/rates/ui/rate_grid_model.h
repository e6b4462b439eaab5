// The read-only grid model of the rate form: the records of TAB_KUR in the
// table's current order and filter, with the columns "Data tabeli",
// "Tabela", "Średni", "Kupno", "Sprzedaż", "Waluta". reload() reads the rows
// again (a currency has a few hundred records a year; the whole table a few
// tens of thousands, read in windows).
#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "common/clock.h"

namespace orb::store {
class table;
}

namespace orb::rates::ui {

struct rate_row {
    long long recno = 0;
    date_time data;
    std::string tabela, waluta;
    double kurs_sr = 0, kurs_kd = 0, kurs_sd = 0;
};

class rate_grid_model : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Reads every row of t from its first record in its order; nullptr empties.
    void reload(store::table* t);
    const rate_row* row_at(int r) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    std::vector<rate_row> rows_;
};

}  // namespace orb::rates::ui
