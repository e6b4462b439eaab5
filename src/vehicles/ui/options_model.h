// The option list of the price configurator as a grid model: the rows of
// WP_TMP (price_config.h) under "Kd.", "Opcja", "Opis", "Cena zak.",
// "Waluta", "Cena dea.", "Waluta", "Cena sprz.", "Waluta", "Wykluczenia";
// standard equipment on yellow, chosen options on cyan, the rest light grey.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "vehicles/price_config.h"

namespace orb::vehicles::ui {

class options_model : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit options_model(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Shows rows anew (a new version's list).
    void reset(const std::vector<option_row>* rows);
    // Repaints row i (its mark changed).
    void row_changed(int i);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

  private:
    const std::vector<option_row>* rows_ = nullptr;
};

}  // namespace orb::vehicles::ui
