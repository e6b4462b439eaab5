// The current-order form.
#include "orders/ui/zam_akt_form.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "orders/forms_print.h"
#include "orders/ui/form_text.h"
#include "orders/ui/order_lines_model.h"
#include "orders/ui/order_print.h"
#include "orders/ui/quantity_delegate.h"

namespace orb::orders::ui {

zam_akt_form::zam_akt_form(shell::context& ctx, const std::string& type_letter, double supplier,
                           QWidget* parent)
    : QDialog(parent),
      ctx_(ctx),
      core_(std::make_unique<current_order_form>(ctx, type_letter, supplier)) {
    setWindowTitle(QStringLiteral("Bieżące zamówienie"));
    setModal(true);
    resize(900, 480);

    naglowek_ = new QLabel(QStringLiteral("Aktualne zamówienie"));
    QFont f = naglowek_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    naglowek_->setFont(f);

    model_ = new order_lines_model(*core_, this);
    grid_ = new QTableView;
    grid_->setModel(model_);
    grid_->setItemDelegateForColumn(order_lines_model::ilosc_column, new quantity_delegate(grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grid_->verticalHeader()->hide();
    grid_->setWordWrap(false);
    QPalette pal = grid_->palette();
    pal.setColor(QPalette::Base, grid_grey());
    grid_->setPalette(pal);
    grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    connect(model_, &order_lines_model::quantity_edited, this, &zam_akt_form::recalculate);
    // Leaving a cell recalculates the totals as well.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex& prev) {
                if (prev.isValid()) recalculate();
            });

    pozycji_ = new QLabel;
    sztuk_ = new QLabel;
    wartosc_ = new QLabel;
    auto* totals = new QHBoxLayout;
    for (auto* l : {pozycji_, sztuk_, wartosc_}) totals->addWidget(l);
    totals->addStretch();

    wyzeruj_ = new QPushButton(QStringLiteral("Wyzeruj zamówienie"));
    wydrukuj_ = new QPushButton(QStringLiteral("Wydrukuj"));
    zarejestruj_ = new QPushButton(QStringLiteral("Zarejestruj"));
    wyslij_ = new QPushButton(QStringLiteral("Wyślij"));
    rezygnacja_ = new QPushButton(QStringLiteral("Rezygnacja"));
    for (auto* b : {wyzeruj_, wydrukuj_, zarejestruj_, wyslij_, rezygnacja_})
        b->setAutoDefault(false);
    connect(wyzeruj_, &QPushButton::clicked, this, &zam_akt_form::zero);
    connect(wydrukuj_, &QPushButton::clicked, this, &zam_akt_form::print);
    connect(zarejestruj_, &QPushButton::clicked, this, &zam_akt_form::register_order);
    connect(wyslij_, &QPushButton::clicked, this, &zam_akt_form::send);
    connect(rezygnacja_, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    for (auto* b : {wyzeruj_, wydrukuj_, zarejestruj_, wyslij_}) row->addWidget(b);
    row->addStretch();
    row->addWidget(rezygnacja_);

    auto* v = new QVBoxLayout(this);
    v->addWidget(naglowek_);
    v->addWidget(grid_, 1);
    v->addLayout(totals);
    v->addLayout(row);
    recalculate();
}

zam_akt_form::~zam_akt_form() = default;

void zam_akt_form::fit_columns() {
    grid_->resizeColumnsToContents();
    sized_ = true;
}

void zam_akt_form::buttons() {
    wyzeruj_->setEnabled(core_->can_zero());
    wydrukuj_->setEnabled(core_->can_print());
    zarejestruj_->setEnabled(core_->can_register());
    wyslij_->setEnabled(core_->can_send());
}

void zam_akt_form::recalculate() {
    const QModelIndex at = grid_->currentIndex();
    const order_totals t = core_->totals();
    pozycji_->setText(qs(t.count_caption));
    sztuk_->setText(qs(t.quantity_caption));
    wartosc_->setText(qs(t.value_caption));
    const int rows_before = model_->rowCount();
    model_->reload();
    if (rows_before != model_->rowCount() || !sized_) fit_columns();
    if (at.isValid() && at.row() < model_->rowCount())
        grid_->setCurrentIndex(model_->index(at.row(), at.column()));
    buttons();
}

bool zam_akt_form::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) recalculate();
    return QDialog::event(e);
}

void zam_akt_form::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
    if (model_->rowCount() > 0 && !grid_->currentIndex().isValid())
        grid_->setCurrentIndex(model_->index(0, order_lines_model::ilosc_column));
    grid_->setFocus(Qt::OtherFocusReason);
}

void zam_akt_form::zero() {
    if (core_->zero()) recalculate();
}

void zam_akt_form::register_order() {
    // An edit still open in the grid was committed when the focus left it.
    core_->register_order();
    buttons();
}

void zam_akt_form::send() {
    core_->send();  // send_zam reports its outcome; the core closes in any case
    accept();
}

void zam_akt_form::print() {
    const printed_order o = printed_current(ctx_, core_->lines(), core_->registered_number(),
                                            core_->registered_moment());
    print_order(this, o);
}

void zam_akt_form::done(int r) {
    if (!core_->closed()) core_->close();
    QDialog::done(r);
}

}  // namespace orb::orders::ui
