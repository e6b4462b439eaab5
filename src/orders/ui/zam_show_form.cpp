// The substitutes viewer.
#include "orders/ui/zam_show_form.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "orders/ui/form_text.h"
#include "orders/ui/substitutes_model.h"

namespace orb::orders::ui {

zam_show_form::zam_show_form(shell::context& ctx, const std::string& kod_prod, QWidget* parent)
    : QDialog(parent), ctx_(ctx) {
    setWindowTitle(qs(std::string(substitutes_caption_prefix) + kod_prod));
    setModal(true);
    resize(560, 360);
    model_ = new substitutes_model(build_substitutes(ctx_, kod_prod), this);
    grid_ = new QTableView;
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->setWordWrap(false);
    grid_->resizeColumnsToContents();
    grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    QPalette pal = grid_->palette();
    pal.setColor(QPalette::Base, grid_grey());
    grid_->setPalette(pal);
    connect(grid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { choose(i.row()); });
    hint_ = new QLabel(qs(substitutes_hint));
    auto* v = new QVBoxLayout(this);
    v->addWidget(grid_, 1);
    v->addWidget(hint_);
    if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

bool zam_show_form::choose(int row) {
    if (row < 0 || row >= model_->rowCount()) return false;
    if (!choose_substitute(ctx_, model_->rows()[size_t(row)])) return false;
    accept();
    return true;
}

void zam_show_form::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        grid_->currentIndex().isValid()) {
        choose(grid_->currentIndex().row());
        return;
    }
    QDialog::keyPressEvent(e);
}

void zam_show_form::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    grid_->setFocus(Qt::OtherFocusReason);
}

}  // namespace orb::orders::ui
