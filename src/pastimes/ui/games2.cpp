#include "pastimes/ui/games2.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/dates.h"
#include "pastimes/affinity.h"
#include "pastimes/biorhythm.h"
#include "pastimes/ui/centred.h"
#include "pastimes/ui/date_field.h"

namespace orb::pastimes::ui {

namespace {

const char* const explanations[3] = {
    "Zgodność cykli fizycznych jest przydatna zwłaszcza... u osób płci przeciwnej "
    "(choć i wspólne noszenie mebli idzie wtedy lżej)",
    "Zgodność cykli psychicznych oznacza potencjalną możliwość dobrego rozumienia siebie "
    "nawzajem",
    "Zgodność cykli intelektualnych to szansa na współpracę tam gdzie właśnie intelekt ma "
    "znaczenie (czyli dla osób płci przeciwnej ważniejsze jest jednak to zielone u góry)",
};

const char* const caption_names[3] = {"lab_f", "lab_p", "lab_i"};
const char* const bar_names[3] = {"bar_f", "bar_p", "bar_i"};

constexpr int bar_height = 22;

}  // namespace

games2::games2(const clock_source& clock, QWidget* parent) : QDialog(parent), clock_(clock) {
    setObjectName("games2");
    setWindowTitle("Powinowactwa");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setModal(true);

    const date_time today = clock_.today();
    const date_time b1 = add_days(today, -10);
    const date_time b2 = add_days(today, -20);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel("Osoba pierwsza:", this));
    first_ = make_date_field("pole_o1", b1, this);
    dates->addWidget(first_);
    dates->addSpacing(30);
    dates->addWidget(new QLabel("Osoba druga:", this));
    second_ = make_date_field("pole_o2", b2, this);
    dates->addWidget(second_);
    dates->addStretch(1);

    auto* v = new QVBoxLayout(this);
    v->addLayout(dates);
    for (size_t c = 0; c < 3; ++c) {
        const rgb col = bio_cycles()[c].colour;
        captions_[c] = new QLabel(this);
        captions_[c]->setObjectName(caption_names[c]);
        QFont f = captions_[c]->font();
        f.setBold(true);
        captions_[c]->setFont(f);

        // The track keeps the full width, so a bar's width reads as a share.
        auto* track = new QFrame(this);
        track->setFixedSize(pow_full_bar, bar_height);
        track->setStyleSheet("background: rgb(235,235,235);");
        bars_[c] = new QFrame(track);
        bars_[c]->setObjectName(bar_names[c]);
        bars_[c]->setStyleSheet(
            QString("background: rgb(%1,%2,%3);").arg(col.r).arg(col.g).arg(col.b));
        bars_[c]->setGeometry(0, 0, 0, bar_height);

        auto* note = new QLabel(explanations[c], this);
        note->setWordWrap(true);
        note->setFixedWidth(pow_full_bar);

        v->addSpacing(c == 0 ? 10 : 16);
        v->addWidget(captions_[c]);
        v->addWidget(track);
        v->addWidget(note);
    }

    auto* back = new QPushButton("Powrót do pracy", this);
    back->setObjectName("bt_powrot");
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(back);
    v->addSpacing(10);
    v->addLayout(buttons);
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(first_, &QLineEdit::textEdited, this, [this] { recompute_if_valid(first_); });
    connect(second_, &QLineEdit::textEdited, this, [this] { recompute_if_valid(second_); });
    show_result(b1, b2);
}

void games2::recompute_if_valid(QLineEdit* edited) {
    const auto b1 = field_date(first_);
    const auto b2 = field_date(second_);
    // A date that names no day is refused in its field; a pair of real days
    // the form cannot use is refused in the field just typed into. What is
    // shown stays as it was.
    const bool pair_ok = b1 && b2 && pow_dates_ok(*b1, *b2, clock_.today());
    for (QLineEdit* f : {first_, second_}) {
        const bool real = field_date(f).has_value();
        mark_date(f, pair_ok || (real && f != edited));
    }
    if (!pair_ok) return;
    show_result(*b1, *b2);
}

void games2::show_result(const date_time& b1, const date_time& b2) {
    const auto r = draw_pow(b1, b2, clock_.today());
    for (size_t c = 0; c < 3; ++c) {
        captions_[c]->setText(QString::fromStdString(r[c].caption));
        bars_[c]->setGeometry(0, 0, std::max(0, r[c].bar_width), bar_height);
    }
}

void games2::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    centre_on_screen(this);
}

}  // namespace orb::pastimes::ui
