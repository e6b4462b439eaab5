// The order archive's grid models.
#include "orders/ui/archive_models.h"

#include <QBrush>

#include "orders/ui/form_text.h"

namespace orb::orders::ui {
namespace {

QVariant header(const char* const* names, int n, int section, Qt::Orientation o, int role) {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= n) return {};
    return QString::fromUtf8(names[section]);
}

QString two(double v) {
    return QString::number(v, 'f', 2);
}

}  // namespace

QColor colour_of(line_colour c) {
    switch (c) {
        case line_colour::green:
            return confirmed_green();
        case line_colour::yellow:
            return edit_yellow();
        default:
            return grid_grey();
    }
}

void orders_model::set_orders(std::vector<archive_order> orders) {
    if (orders.size() == orders_.size()) {
        orders_ = std::move(orders);
        if (!orders_.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    orders_ = std::move(orders);
    endResetModel();
}

int orders_model::rowCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : int(orders_.size());
}
int orders_model::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : 7;
}

QVariant orders_model::headerData(int section, Qt::Orientation o, int role) const {
    static const char* const names[] = {"Data",     "Wartość", "Frm.",    "Dost.",
                                        "Dat.wys.", "ID",      "Dat.rej."};
    return header(names, 7, section, o, role);
}

QVariant orders_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const archive_order& a = orders_[size_t(index.row())];
    const int c = index.column();
    if (role == Qt::BackgroundRole) return QBrush(grid_grey());
    if (role == Qt::TextAlignmentRole)
        return (c == 1 || c == 3 || c == 5) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                            : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (c) {
        case 0:
            return date_text(a.data);
        case 1:
            return two(a.wartosc);
        case 2:
            return qs(a.format);
        case 3:
            return QString::number(qlonglong(a.dostawca));
        case 4:
            return date_time_text(a.time_wys);
        case 5:
            return QString::number(a.num_ewid);
        case 6:
            return date_time_text(a.time_rej);
    }
    return {};
}

void details_model::set_lines(std::vector<archive_line> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

int details_model::rowCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : int(lines_.size());
}
int details_model::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : 10;
}

QVariant details_model::headerData(int section, Qt::Orientation o, int role) const {
    static const char* const names[] = {"Oznaczenie", "Nazwa",      "Ilość",      "Cena netto",
                                        "Wart.netto", "Potwierdz.", "Data potw.", "Indeks",
                                        "Lp.",        "Uwagi"};
    return header(names, 10, section, o, role);
}

QVariant details_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const archive_line& l = lines_[size_t(index.row())];
    const int c = index.column();
    if (role == Qt::BackgroundRole) return QBrush(colour_of(l.colour));
    if (role == Qt::TextAlignmentRole)
        return (c >= 2 && c <= 5) || c == 7 || c == 8 ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                      : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (c) {
        case 0:
            return qs(l.kod_prod);
        case 1:
            return qs(l.nazwa);
        case 2:
            return two(l.ilosc);
        case 3:
            return two(l.cena);
        case 4:
            return two(l.wart_netto);
        case 5:
            return two(l.ilosc_pot);
        case 6:
            return date_time_text(l.time_pot);
        case 7:
            return QString::number(qlonglong(l.indeks));
        case 8:
            return QString::number(l.licz_porz);
        case 9:
            return qs(l.uwagi);
    }
    return {};
}

}  // namespace orb::orders::ui
