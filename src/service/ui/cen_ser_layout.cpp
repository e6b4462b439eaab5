// cen_ser: the controls and their places. Behaviour is in cen_ser.cpp.
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "service/ui/cen_ser.h"
#include "vehicles/ui/fields.h"
#include "vehicles/ui/form_parts.h"
#include "vehicles/ui/text_rows_model.h"

namespace orb::service::ui {

namespace {

using vehicles::ui::add_caption_rows;
using vehicles::ui::button;
using vehicles::ui::force_upper;
using vehicles::ui::label;
using vehicles::ui::make_date_field;
using vehicles::ui::make_read_only_grid;
using vehicles::ui::mileage_field;
using vehicles::ui::resend_button;
using vehicles::ui::text_field;
using vehicles::ui::text_rows_model;

QLineEdit* vin_field(QWidget* parent, const char* name) {
    QLineEdit* f = text_field(parent, name, 20);
    force_upper(f, true);
    f->setMinimumWidth(180);
    return f;
}

// A section: its group box and a grid of caption / field rows.
QGridLayout* section(QWidget* parent, QLayout* into, const char* title, const char* name) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    box->setObjectName(QString::fromLatin1(name));
    into->addWidget(box);
    return new QGridLayout(box);
}

}  // namespace

void cen_ser::build() {
    auto* root = new QVBoxLayout(this);

    // Section 1 beside the grid of reported inspections and "Koniec pracy".
    auto* top = new QHBoxLayout;
    root->addLayout(top, 3);
    QGridLayout* s1 = section(this, top, "Zgłoszenie wykonanego przeglądu", "sekcja_1");
    vin_[0] = vin_field(this, "pole_vin1");
    marka_ = text_field(this, "pole_marka", 30);
    model_ = text_field(this, "pole_model", 40);
    wersja_ = text_field(this, "pole_wersja", 40);
    zlec_nr_ = text_field(this, "pole_zlec_nr", 20);
    zlec_dt_ = make_date_field("pole_zlec_dt", {}, this);
    nr_rej_ = text_field(this, "pole_nr_rej", 20);
    force_upper(nr_rej_, false);
    przebieg_ = mileage_field(this, "pole_przebieg");
    int row = add_caption_rows(s1, this,
                               {
                                   {"Numer VIN pojazdu", vin_[0]},
                                   {"Marka", marka_},
                                   {"Model", model_},
                                   {"Wersja", wersja_},
                                   {"Numer zlecenia", zlec_nr_},
                                   {"Data zlecenia", zlec_dt_},
                                   {"Numer rejestracyjny", nr_rej_},
                                   {"Przebieg", przebieg_},
                               });
    auto* typ_box = new QGroupBox(QStringLiteral("Rodzaj przeglądu"), this);
    auto* tl = new QHBoxLayout(typ_box);
    typ_[0] = new QRadioButton(QStringLiteral("Okresowy"), typ_box);
    typ_[1] = new QRadioButton(QStringLiteral("Blacharsko-lakierniczy"), typ_box);
    auto* typ_group = new QButtonGroup(this);
    typ_group->setObjectName(QStringLiteral("opc_typ"));
    for (int k = 0; k < 2; ++k) {
        typ_group->addButton(typ_[size_t(k)], k + 1);
        tl->addWidget(typ_[size_t(k)]);
    }
    s1->addWidget(typ_box, row++, 0, 1, 2);
    pgl_ = button(this, "bt_pgl", "Wyślij zgłoszenie");
    pgl_->setMinimumHeight(32);
    s1->addWidget(pgl_, row++, 0, 1, 2);
    s1->setRowStretch(row, 1);

    auto* list_box = new QVBoxLayout;
    top->addLayout(list_box, 1);
    list_box->addWidget(label(this, "Zgłoszone przeglądy"));
    grid1_model_ = new text_rows_model(
        {QStringLiteral("Nr VIN"), QStringLiteral("Pojazd"), QStringLiteral("Przebieg"),
         QStringLiteral("Zlecenie"), QStringLiteral("Data zlec."), QStringLiteral("Wysłano")},
        this);
    grid1_ = make_read_only_grid(grid1_model_, this);
    grid1_->setObjectName(QStringLiteral("grid_przeglady"));
    grid1_->setColumnWidth(0, 150);
    grid1_->setColumnWidth(1, 200);
    grid1_->setColumnWidth(2, 70);
    grid1_->setColumnWidth(3, 100);
    grid1_->setColumnWidth(4, 80);
    list_box->addWidget(grid1_);
    auto* under = new QHBoxLayout;
    ponownie_ = resend_button(this);
    end_ = button(this, "bt_end", "Koniec pracy");
    under->addWidget(ponownie_);
    under->addStretch();
    under->addWidget(end_);
    list_box->addLayout(under);

    // Sections 2, 3 and 4 side by side.
    auto* middle = new QHBoxLayout;
    root->addLayout(middle, 2);
    QGridLayout* s2 = section(this, middle, "Przedłużenie assistance", "sekcja_2");
    vin_[1] = vin_field(this, "pole_vin2");
    data_ass_ = make_date_field("pole_data_ass", {}, this);
    rok_ = button(this, "bt_rok", "+ 1 rok");
    ass_ = button(this, "bt_ass", "Wyślij informację");
    s2->addWidget(label(this, "Numer VIN pojazdu"), 0, 0);
    s2->addWidget(vin_[1], 0, 1, 1, 2);
    s2->addWidget(label(this, "Przedłużenie do dnia"), 1, 0);
    s2->addWidget(data_ass_, 1, 1);
    s2->addWidget(rok_, 1, 2);
    s2->addWidget(ass_, 3, 0, 1, 3);
    s2->setRowStretch(2, 1);

    QGridLayout* s3 = section(this, middle, "Blokada gwarancji", "sekcja_3");
    vin_[2] = vin_field(this, "pole_vin3");
    data_blk_ = make_date_field("pole_data_blk", {}, this);
    dzis_ = button(this, "bt_dzis", "dziś");
    powod_ = text_field(this, "pole_powod", 100);
    gwr_ = button(this, "bt_gwr", "Wyślij informację");
    lab_gwar_ = new QLabel(this);
    lab_gwar_->setObjectName(QStringLiteral("lab_gwar"));
    s3->addWidget(label(this, "Numer VIN pojazdu"), 0, 0);
    s3->addWidget(vin_[2], 0, 1, 1, 2);
    s3->addWidget(label(this, "Blokada od dnia"), 1, 0);
    s3->addWidget(data_blk_, 1, 1);
    s3->addWidget(dzis_, 1, 2);
    s3->addWidget(label(this, "Gwarancja ważna do"), 2, 0);
    s3->addWidget(lab_gwar_, 2, 1, 1, 2);
    s3->addWidget(label(this, "Przyczyna blokady"), 3, 0);
    s3->addWidget(powod_, 3, 1, 1, 2);
    s3->addWidget(gwr_, 5, 0, 1, 3);
    s3->setRowStretch(4, 1);

    QGridLayout* s4 = section(this, middle, "Zapytanie o historię serwisową", "sekcja_4");
    vin_[3] = vin_field(this, "pole_vin4");
    ahs_ = button(this, "bt_ahs", "Wyślij zapytanie");
    s4->addWidget(label(this, "Numer VIN pojazdu"), 0, 0);
    s4->addWidget(vin_[3], 0, 1);
    s4->addWidget(ahs_, 2, 0, 1, 2);
    s4->setRowStretch(1, 1);

    // Section 5: the histories and the chosen one's text.
    auto* s5_box = new QGroupBox(QStringLiteral("Historie serwisowe"), this);
    s5_box->setObjectName(QStringLiteral("sekcja_5"));
    root->addWidget(s5_box, 3);
    auto* s5 = new QHBoxLayout(s5_box);
    auto* s5_left = new QVBoxLayout;
    s5->addLayout(s5_left, 2);
    grid2_model_ = new text_rows_model(
        {QStringLiteral("Nr VIN"), QStringLiteral("Data rej."), QStringLiteral("Info")}, this);
    grid2_ = make_read_only_grid(grid2_model_, this);
    grid2_->setObjectName(QStringLiteral("grid_historie"));
    grid2_->setColumnWidth(0, 150);
    grid2_->setColumnWidth(1, 140);
    grid2_->setWordWrap(false);
    s5_left->addWidget(grid2_);
    odswiez_ = button(this, "bt_odswiez", "odśwież");
    auto* s5_buttons = new QHBoxLayout;
    s5_buttons->addWidget(odswiez_);
    s5_buttons->addStretch();
    s5_left->addLayout(s5_buttons);
    info_ = new QPlainTextEdit(this);
    info_->setObjectName(QStringLiteral("info"));
    info_->setReadOnly(true);
    s5->addWidget(info_, 3);

    resize(1200, 820);
}

}  // namespace orb::service::ui
