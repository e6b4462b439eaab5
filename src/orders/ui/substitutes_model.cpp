// The substitutes grid model.
#include "orders/ui/substitutes_model.h"

#include <QBrush>

#include "orders/ui/form_text.h"

namespace orb::orders::ui {

int substitutes_model::rowCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : int(rows_.size());
}
int substitutes_model::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : 3;
}

QVariant substitutes_model::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case 0:
            return QStringLiteral("Lp.");
        case 1:
            return QStringLiteral("Oznaczenie");
        case 2:
            return QStringLiteral("Nazwa");
    }
    return {};
}

QVariant substitutes_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const substitute& s = rows_[size_t(index.row())];
    if (role == Qt::BackgroundRole) return QBrush(s.in_catalogue() ? edit_yellow() : grid_grey());
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case 0:
            return QString::number(s.licz_porz);
        case 1:
            return qs(s.kod_prod);
        case 2:
            return qs(s.nazwa);
    }
    return {};
}

}  // namespace orb::orders::ui
