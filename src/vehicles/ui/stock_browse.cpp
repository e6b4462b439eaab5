#include "vehicles/ui/stock_browse.h"

#include <QTableView>
#include <QVBoxLayout>

#include "store/tsv.h"
#include "vehicles/ui/fields.h"
#include "vehicles/vehicle_tables.h"

namespace orb::vehicles::ui {

stock_model::stock_model(shell::context& ctx, QObject* parent)
    : QAbstractTableModel(parent), ctx_(ctx) {
    store::table* pjk = stock_table(ctx);
    if (!pjk) return;
    fields_ = pjk->def().fields;
    const int order = pjk->order();
    const bool desc = pjk->descending();
    pjk->set_order(0);
    for (pjk->go_top(); !pjk->eof();) {
        std::vector<store::row> window = pjk->fetch(256);
        if (window.empty()) break;
        pjk->skip(static_cast<int64_t>(window.size()));
        for (auto& r : window) rows_.push_back(std::move(r));
    }
    pjk->set_order(order, desc);
}

int stock_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}
int stock_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant stock_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const auto& r = rows_[size_t(index.row())];
    const size_t c = size_t(index.column());
    if (c >= r.values.size()) return {};
    return qs(store::tsv_format(fields_[c], r.values[c]));
}

QVariant stock_model::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal)
        return section < int(fields_.size()) ? qs(fields_[size_t(section)].name) : QVariant();
    return section + 1;
}

Qt::ItemFlags stock_model::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool stock_model::setData(const QModelIndex& index, const QVariant& v, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    auto& r = rows_[size_t(index.row())];
    const store::field_def& f = fields_[size_t(index.column())];
    auto parsed = store::tsv_parse(f, ss(v.toString()));
    if (!parsed) {
        ctx_.note->message("Nic z tego...", parsed.message(), msg_icon::exclamation,
                           msg_buttons::ok, 4000);
        return false;
    }
    store::table* pjk = stock_table(ctx_);
    if (!pjk || !pjk->go(r.recno) || !pjk->replace(f.name, *parsed)) return false;
    r.values[size_t(index.column())] = pjk->get(f.name);
    emit dataChanged(index, index);
    return true;
}

stock_browse::stock_browse(shell::context& ctx, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("stock_browse"));
    setWindowTitle(QStringLiteral("POJAZDY"));
    auto* root = new QVBoxLayout(this);
    model_ = new stock_model(ctx, this);
    grid_ = new QTableView(this);
    grid_->setModel(model_);
    root->addWidget(grid_);
    resize(900, 500);
}

}  // namespace orb::vehicles::ui
