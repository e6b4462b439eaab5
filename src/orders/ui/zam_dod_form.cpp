// The add-to-order form.
#include "orders/ui/zam_dod_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "orders/current_order.h"
#include "orders/ui/decimal_spin_box.h"
#include "orders/ui/form_text.h"

namespace orb::orders::ui {
namespace {

QLineEdit* shown(const QString& text, int chars) {
    auto* e = new QLineEdit(text);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    // As wide as `chars` characters of ordinary text, and never narrower
    // than the value it shows, so nothing of it is cut off.
    const QFontMetrics fm = e->fontMetrics();
    const int text_w = std::max(fm.horizontalAdvance(QString(chars, QLatin1Char('n'))),
                                fm.horizontalAdvance(text));
    e->setMinimumWidth(text_w + 16);
    e->setCursorPosition(0);
    return e;
}

}  // namespace

zam_dod_form::zam_dod_form(shell::context& ctx, std::string type_letter, new_line item,
                           QWidget* parent)
    : QDialog(parent), ctx_(ctx), type_letter_(std::move(type_letter)), item_(std::move(item)) {
    setWindowTitle(QStringLiteral("Dodaj do zamówienia"));
    setModal(true);

    nazwa_ = shown(qs(item_.nazwa), 50);
    kod_ = shown(qs(item_.kod_prod), 20);
    jedn_ = shown(qs(item_.jedn_miary), 6);
    vat_ = shown(masked(item_.vat, "99"), 3);
    netto_ = shown(masked(item_.cena, "999,999.99"), 11);
    // The gross price of the dearest net price (999,999.99) passes a million.
    brutto_ = shown(masked(gross_of(item_), "9,999,999.99"), 13);
    for (auto* e : {vat_, netto_, brutto_}) e->setAlignment(Qt::AlignRight);

    ilosc_ = new decimal_spin_box;
    ilosc_->setDecimals(2);
    ilosc_->setRange(0, 9999.99);
    ilosc_->setValue(1);

    dodaj_ = new QPushButton(QStringLiteral("Dodaj do zamówienia"));
    rezygnacja_ = new QPushButton(QStringLiteral("Rezygnacja"));
    dodaj_->setDefault(true);
    connect(dodaj_, &QPushButton::clicked, this, [this] { add(); });
    connect(rezygnacja_, &QPushButton::clicked, this, &QDialog::reject);

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Nazwa")), r, 0);
    g->addWidget(nazwa_, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Oznaczenie")), r, 0);
    g->addWidget(kod_, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Jedn.m.")), r, 0);
    g->addWidget(jedn_, r, 1);
    g->addWidget(new QLabel(QStringLiteral("VAT:")), r, 2, Qt::AlignRight);
    auto* vat_row = new QHBoxLayout;
    vat_row->addWidget(vat_);
    vat_row->addWidget(new QLabel(QStringLiteral("%")));
    g->addLayout(vat_row, r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Cena sprz.netto")), r, 0);
    g->addWidget(netto_, r, 1);
    g->addWidget(new QLabel(QStringLiteral("zł")), r++, 2);
    g->addWidget(new QLabel(QStringLiteral("Cena sprz.brutto")), r, 0);
    g->addWidget(brutto_, r, 1);
    g->addWidget(new QLabel(QStringLiteral("zł")), r++, 2);
    auto* ilosc_label = new QLabel(QStringLiteral("Ilość"));
    ilosc_label->setBuddy(ilosc_);
    g->addWidget(ilosc_label, r, 0);
    g->addWidget(ilosc_, r++, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(dodaj_);
    buttons->addWidget(rezygnacja_);

    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(buttons);
    setTabOrder(ilosc_, dodaj_);
    setTabOrder(dodaj_, rezygnacja_);
    ilosc_->setFocus(Qt::OtherFocusReason);
}

void zam_dod_form::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (parentWidget()) {
        const QRect pr = parentWidget()->window()->geometry();
        move(pr.center() - rect().center());
    }
    ilosc_->setFocus(Qt::OtherFocusReason);
    ilosc_->selectAll();
}

bool zam_dod_form::add() {
    ilosc_->interpretText();
    new_line l = item_;
    l.ilosc = ilosc_->value();
    if (!add_line(ctx_, type_letter_, l)) return false;  // ZM not open: the form stays
    accept();
    return true;
}

}  // namespace orb::orders::ui
