// The current order's grid model.
#include "orders/ui/order_lines_model.h"

#include <QBrush>

#include "orders/ui/form_text.h"

namespace orb::orders::ui {

order_lines_model::order_lines_model(current_order_form& core, QObject* parent)
    : QAbstractTableModel(parent), core_(core) {
    lines_ = core_.lines();
}

void order_lines_model::reload() {
    auto fresh = core_.lines();
    if (fresh.size() == lines_.size()) {
        lines_ = std::move(fresh);
        if (!lines_.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    lines_ = std::move(fresh);
    endResetModel();
}

int order_lines_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

int order_lines_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 8;
}

QVariant order_lines_model::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const names[] = {"Indeks", "Oznaczenie", "Nazwa", "Jed.miary",
                                        "Cena",   "VAT",        "Ilość", "Dat.rej."};
    return section >= 0 && section < 8 ? QString::fromUtf8(names[section]) : QVariant();
}

QVariant order_lines_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const order_line& l = lines_[size_t(index.row())];
    const int c = index.column();
    if (role == Qt::BackgroundRole) return QBrush(c == ilosc_column ? edit_yellow() : grid_grey());
    if (role == Qt::TextAlignmentRole)
        return (c == 0 || c == 4 || c == 5 || c == 6) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                      : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == Qt::EditRole && c == ilosc_column) return l.ilosc;
    if (role != Qt::DisplayRole) return {};
    switch (c) {
        case 0:
            return QString::number(qlonglong(l.indeks));
        case 1:
            return qs(l.kod_prod);
        case 2:
            return qs(l.nazwa);
        case 3:
            return qs(l.jedn_miary);
        case 4:
            return QString::number(l.cena, 'f', 2);
        case 5:
            return QString::number(l.vat, 'f', 2);
        case 6:
            return QString::number(l.ilosc, 'f', 2);
        case 7:
            return date_time_text(l.time_rej);
    }
    return {};
}

Qt::ItemFlags order_lines_model::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ilosc_column) f |= Qt::ItemIsEditable;
    return f;
}

bool order_lines_model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != ilosc_column || index.row() >= rowCount())
        return false;
    bool ok = false;
    const double q = value.toDouble(&ok);
    if (!ok) return false;
    const order_line& l = lines_[size_t(index.row())];
    if (q == l.ilosc) return true;  // no change: time_rej stays
    if (!core_.set_quantity(l.recno, q)) return false;
    reload();
    emit quantity_edited();
    return true;
}

}  // namespace orb::orders::ui
