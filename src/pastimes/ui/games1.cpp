#include "pastimes/ui/games1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "pastimes/ui/centred.h"
#include "pastimes/ui/date_field.h"

namespace orb::pastimes::ui {

namespace {

QLabel* legend_label(const bio_cycle& c, QWidget* parent) {
    auto* l = new QLabel(QString::fromUtf8("\u25CF ") + QString::fromUtf8(c.name), parent);
    l->setStyleSheet(QString("color: rgb(%1,%2,%3); font-weight: bold;")
                         .arg(c.colour.r)
                         .arg(c.colour.g)
                         .arg(c.colour.b));
    return l;
}

}  // namespace

games1::games1(const clock_source& clock, QWidget* parent) : QDialog(parent), clock_(clock) {
    setObjectName("games1");
    setWindowTitle("Biorytmy");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(true);

    const date_time today = clock_.today();

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel("Dla osoby urodzonej:", this));
    birth_ = make_date_field("pole_ur", today, this);
    dates->addWidget(birth_);
    dates->addSpacing(30);
    dates->addWidget(new QLabel("Na dzień:", this));
    day_ = make_date_field("pole_dz", today, this);
    dates->addWidget(day_);
    dates->addStretch(1);

    auto* legend = new QHBoxLayout;
    for (const auto& c : bio_cycles()) {
        legend->addWidget(legend_label(c, this));
        legend->addSpacing(20);
    }
    legend->addStretch(1);

    baza_ = new bio_canvas(this);

    auto* back = new QPushButton("Powrót do pracy", this);
    back->setObjectName("bt_powrot");
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back);

    auto* v = new QVBoxLayout(this);
    v->addLayout(dates);
    v->addLayout(legend);
    v->addWidget(baza_);
    v->addLayout(buttons);
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(birth_, &QLineEdit::textEdited, this, [this] { redraw_if_valid(birth_); });
    connect(day_, &QLineEdit::textEdited, this, [this] { redraw_if_valid(day_); });
    baza_->set_elements(draw_bio(today, today, 0, 0, bio_canvas::area_width));
}

void games1::redraw_if_valid(QLineEdit* edited) {
    const auto b = field_date(birth_);
    const auto d = field_date(day_);
    // A date that names no day is refused in its field; a pair of real days
    // the form cannot use is refused in the field just typed into. What is
    // shown stays as it was.
    const bool pair_ok = b && d && bio_dates_ok(*b, *d, clock_.now());
    for (QLineEdit* f : {birth_, day_}) {
        const bool real = field_date(f).has_value();
        mark_date(f, pair_ok || (real && f != edited));
    }
    if (!pair_ok) return;
    baza_->set_elements(draw_bio(*b, *d, 0, 0, bio_canvas::area_width));
}

void games1::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    centre_on_screen(this);
}

}  // namespace orb::pastimes::ui
