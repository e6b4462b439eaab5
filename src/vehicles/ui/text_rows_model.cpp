#include "vehicles/ui/text_rows_model.h"

#include <QHeaderView>
#include <QTableView>

namespace orb::vehicles::ui {

text_rows_model::text_rows_model(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)) {}

void text_rows_model::set_headings(QStringList headings) {
    beginResetModel();
    headings_ = std::move(headings);
    endResetModel();
}

void text_rows_model::set_rows(QVector<QStringList> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int text_rows_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int text_rows_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headings_.size());
}

QVariant text_rows_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    const QStringList& r = rows_.value(index.row());
    return index.column() < r.size() ? QVariant(r[index.column()]) : QVariant();
}

QVariant text_rows_model::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return headings_.value(section);
    return section + 1;
}

QTableView* make_read_only_grid(QAbstractItemModel* model, QWidget* parent) {
    auto* grid = new QTableView(parent);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    return grid;
}

}  // namespace orb::vehicles::ui
