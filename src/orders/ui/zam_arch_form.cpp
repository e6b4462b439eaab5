// The order archive form.
#include "orders/ui/zam_arch_form.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "orders/forms_print.h"
#include "orders/send_zam.h"
#include "orders/ui/archive_models.h"
#include "orders/ui/form_text.h"
#include "orders/ui/order_print.h"

namespace orb::orders::ui {
namespace {

QTableView* read_only_grid(QAbstractItemModel* m) {
    auto* g = new QTableView;
    g->setModel(m);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->setWordWrap(false);
    QPalette pal = g->palette();
    pal.setColor(QPalette::Base, grid_grey());
    g->setPalette(pal);
    return g;
}

}  // namespace

zam_arch_form::zam_arch_form(shell::context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Bieżące zamówienie"));
    setModal(true);
    resize(980, 600);
    naglowek_ = new QLabel(QStringLiteral("Aktualne zamówienie"));
    QFont f = naglowek_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    naglowek_->setFont(f);

    orders_model_ = new orders_model(this);
    details_model_ = new details_model(this);
    orders_ = read_only_grid(orders_model_);
    lines_ = read_only_grid(details_model_);
    lines_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(orders_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                if (now.isValid()) show_details(now.row());
            });
    connect(orders_, &QTableView::clicked, this,
            [this](const QModelIndex& i) { show_details(i.row()); });

    pozycji_ = new QLabel;
    sztuk_ = new QLabel;
    wartosc_ = new QLabel;
    wysylka_ = new QLabel;
    auto* totals = new QHBoxLayout;
    for (auto* l : {pozycji_, sztuk_, wartosc_, wysylka_}) totals->addWidget(l);
    totals->addStretch();

    wyslij_ = new QPushButton(QStringLiteral("Wyślij"));
    ustaw_ = new QPushButton(QStringLiteral("Ustaw status 'wysłano'"));
    wydrukuj_ = new QPushButton(QStringLiteral("Wydrukuj"));
    rezygnacja_ = new QPushButton(QStringLiteral("Rezygnacja"));
    for (auto* b : {wyslij_, ustaw_, wydrukuj_, rezygnacja_}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
    }
    rezygnacja_->setEnabled(true);
    connect(wyslij_, &QPushButton::clicked, this, &zam_arch_form::send);
    connect(ustaw_, &QPushButton::clicked, this, &zam_arch_form::mark);
    connect(wydrukuj_, &QPushButton::clicked, this, &zam_arch_form::print);
    connect(rezygnacja_, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    for (auto* b : {wyslij_, ustaw_, wydrukuj_}) row->addWidget(b);
    row->addStretch();
    row->addWidget(rezygnacja_);

    auto* v = new QVBoxLayout(this);
    v->addWidget(naglowek_);
    v->addWidget(orders_, 2);
    v->addWidget(lines_, 3);
    v->addLayout(totals);
    v->addLayout(row);

    if (open_archive(ctx_)) reload_orders();
    if (orders_model_->rowCount() > 0) orders_->setCurrentIndex(orders_model_->index(0, 0));
}

void zam_arch_form::reload_orders() {
    orders_model_->set_orders(archive_orders(ctx_));
    orders_->resizeColumnsToContents();
}

void zam_arch_form::show_details(int row) {
    const auto& all = orders_model_->orders();
    if (row < 0 || size_t(row) >= all.size()) return;
    shown_ = all[size_t(row)];
    shown_valid_ = true;
    const order_details d = show_order(ctx_, shown_);
    details_model_->set_lines(d.lines);
    lines_->resizeColumnsToContents();
    if (details_model_->rowCount() > 0) lines_->setCurrentIndex(details_model_->index(0, 0));
    pozycji_->setText(qs(d.totals.count_caption));
    sztuk_->setText(qs(d.totals.quantity_caption));
    wartosc_->setText(qs(d.totals.value_caption));
    wysylka_->setText(qs(d.sent_caption));
    wyslij_->setEnabled(d.send_enabled);
    ustaw_->setEnabled(d.mark_enabled);
    wydrukuj_->setEnabled(d.print_enabled);
}

void zam_arch_form::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!opened_ && parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    opened_ = true;
    orders_->setFocus(Qt::OtherFocusReason);
}

void zam_arch_form::send() {
    if (!shown_valid_) return;
    send_zam(ctx_, shown_.num_ewid, shown_.time_rej);
    reload_orders();
    wydrukuj_->setFocus(Qt::OtherFocusReason);
}

void zam_arch_form::mark() {
    if (!shown_valid_) return;
    mark_sent(ctx_, shown_.num_ewid, shown_.time_rej);
    reload_orders();
}

void zam_arch_form::print() {
    if (!shown_valid_) return;
    printed_order o;
    if (printed_archive(ctx_, shown_, o)) print_order(this, o);
}

}  // namespace orb::orders::ui
