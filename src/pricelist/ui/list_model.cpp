#include "pricelist/ui/list_model.h"

#include <QMetaObject>

namespace orb::pricelist::ui {

list_model::list_model(QObject* parent) : list_model(options{}, parent) {}

list_model::list_model(options o, QObject* parent) : QAbstractTableModel(parent), rows_(o) {}

void list_model::bind(store::table* t, const list_type* type, std::string currency,
                      store::table* zamien) {
    beginResetModel();
    t_ = type ? t : nullptr;
    type_ = type;
    currency_ = std::move(currency);
    right_aligned_.clear();
    if (t_)
        for (const grid_column& c : type_->columns)
            right_aligned_.push_back(c.kind == column_kind::gross_cena_d ||
                                     (c.kind == column_kind::field && numeric_field(c.field)));
    fix_pending_ = false;
    rows_.bind(t_, type && type->substitute_colours ? zamien : nullptr);
    endResetModel();
}

void list_model::clear() {
    bind(nullptr, nullptr, {});
}

void list_model::freeze() {
    // The rows held stay as they are; nothing is read any more.
    t_ = nullptr;
    rows_.freeze();
    fix_pending_ = false;
}

void list_model::refresh() {
    if (!t_ && type_) return;  // frozen: the rows held are all there is
    beginResetModel();
    fix_pending_ = false;
    rows_.rebuild();
    endResetModel();
}

int list_model::show_current() {
    if (!t_ || t_->recno() == 0) {
        refresh();
        return -1;
    }
    beginResetModel();
    fix_pending_ = false;
    const int row = rows_.show_current();
    endResetModel();
    return row;
}

int64_t list_model::recno_at(int row) const {
    const held_row* h = load_row(row);
    return h ? h->recno : 0;
}

bool list_model::go_row(int row) {
    const held_row* h = load_row(row);
    return h && t_ && t_->go(h->recno);
}

int list_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.row_count();
}

int list_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !type_ ? 0 : static_cast<int>(type_->columns.size());
}

QVariant list_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !type_ || index.row() >= rows_.row_count() ||
        index.column() >= static_cast<int>(type_->columns.size()))
        return {};
    const grid_column& c = type_->columns[static_cast<size_t>(index.column())];
    const bool by_row = role == Qt::DisplayRole || role == Qt::BackgroundRole;
    return role_data(by_row ? load_row(index.row()) : nullptr, c, index.column(), role);
}

void list_model::multiData(const QModelIndex& index, QModelRoleDataSpan roles) const {
    if (!index.isValid() || !type_ || index.row() >= rows_.row_count() ||
        index.column() >= static_cast<int>(type_->columns.size())) {
        for (QModelRoleData& r : roles) r.clearData();
        return;
    }
    const grid_column& c = type_->columns[static_cast<size_t>(index.column())];
    const held_row* h = load_row(index.row());
    for (QModelRoleData& r : roles) r.setData(role_data(h, c, index.column(), r.role()));
}

// One role of a cell of column c, the row (when the role needs one) held.
QVariant list_model::role_data(const held_row* h, const grid_column& c, int column,
                               int role) const {
    switch (role) {
        case Qt::DisplayRole:
            if (!h) return {};
            return QString::fromStdString(cell_text(*type_, c, h->values, currency_));
        case Qt::BackgroundRole:
            if (!type_->substitute_colours || !h) return {};
            return h->substitutes ? substitute_colour() : plain_colour();
        case Qt::TextAlignmentRole: {
            const bool number = static_cast<size_t>(column) < right_aligned_.size() &&
                                right_aligned_[static_cast<size_t>(column)];
            return QVariant::fromValue(
                Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        default:
            return {};
    }
}

QVariant list_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !type_ || section < 0 ||
        section >= static_cast<int>(type_->columns.size()))
        return {};
    return QString::fromStdString(type_->columns[static_cast<size_t>(section)].caption);
}

Qt::ItemFlags list_model::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool list_model::numeric_field(const std::string& field) const {
    if (!t_) return false;
    const store::field_def* f = t_->def().field(field);
    return f && f->type == 'N';
}

// The row, read by the row window when it is not held; a read that found
// the row space out of line with the list asks for it to be settled.
const list_model::held_row* list_model::load_row(int row) const {
    const held_row* h = rows_.row(row);
    if (rows_.take_fix_request()) request_fix();
    return h;
}

void list_model::request_fix() const {
    if (fix_pending_) return;
    fix_pending_ = true;
    auto* self = const_cast<list_model*>(this);
    QMetaObject::invokeMethod(
        self, [self] { self->apply_fix(); }, Qt::QueuedConnection);
}

// Brings the row space in line with what the windows found: the first record
// in row 0, the last record in the last row.
void list_model::apply_fix() {
    fix_pending_ = false;
    if (!rows_.can_settle()) return;
    const int front = rows_.settle_front();
    if (front > 0) {
        beginRemoveRows(QModelIndex(), 0, front - 1);
        rows_.shift_front(front);
        endRemoveRows();
    } else if (front < 0) {
        beginInsertRows(QModelIndex(), 0, -front - 1);
        rows_.shift_front(front);
        endInsertRows();
    }
    const int end = rows_.settle_end();
    const int count = rows_.row_count();
    if (end < count) {
        beginRemoveRows(QModelIndex(), end, count - 1);
        rows_.set_row_count(end);
        endRemoveRows();
    } else if (end > count) {
        beginInsertRows(QModelIndex(), count, end - 1);
        rows_.set_row_count(end);
        endInsertRows();
    }
}

}  // namespace orb::pricelist::ui
