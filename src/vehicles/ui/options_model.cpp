#include "vehicles/ui/options_model.h"

#include <QBrush>
#include <QColor>
#include <QStringList>

#include "common/rounding.h"
#include "vehicles/ui/fields.h"

namespace orb::vehicles::ui {

namespace {

const QStringList& headings() {
    static const QStringList h = {QStringLiteral("Kd."),    QStringLiteral("Opcja"),
                                  QStringLiteral("Opis"),   QStringLiteral("Cena zak."),
                                  QStringLiteral("Waluta"), QStringLiteral("Cena dea."),
                                  QStringLiteral("Waluta"), QStringLiteral("Cena sprz."),
                                  QStringLiteral("Waluta"), QStringLiteral("Wykluczenia")};
    return h;
}

QString cell(const option_row& r, int column) {
    switch (column) {
        case 0:
            return qs(r.kod_wp);
        case 1:
            return qs(r.kind_text());
        case 2:
            return qs(r.description());
        case 3:
            return qs(fixed_text(r.cena_z, 2));
        case 4:
            return qs(r.waluta_z);
        case 5:
            return qs(fixed_text(r.cena_r, 2));
        case 6:
            return qs(r.waluta_r);
        case 7:
            return qs(fixed_text(r.cena_s, 2));
        case 8:
            return qs(r.waluta_s);
        default:
            return qs(r.wyklucz);
    }
}

}  // namespace

void options_model::reset(const std::vector<option_row>* rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void options_model::row_changed(int i) {
    emit dataChanged(index(i, 0), index(i, columnCount() - 1));
}

int options_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows_ ? 0 : int(rows_->size());
}

int options_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headings().size());
}

QVariant options_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rows_ || index.row() >= int(rows_->size())) return {};
    const option_row& r = (*rows_)[size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return cell(r, index.column());
        case Qt::BackgroundRole:
            if (r.is_standard()) return QBrush(QColor(Qt::yellow));
            if (r.chosen()) return QBrush(QColor(Qt::cyan));
            return QBrush(QColor(Qt::lightGray));
        case Qt::TextAlignmentRole:
            if (index.column() == 3 || index.column() == 5 || index.column() == 7)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default:
            return {};
    }
}

QVariant options_model::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return headings().value(section);
    return section + 1;
}

}  // namespace orb::vehicles::ui
