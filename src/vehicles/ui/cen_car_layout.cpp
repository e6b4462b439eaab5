// cen_car: the controls and their places. Behaviour is in cen_car.cpp.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "vehicles/ui/cen_car.h"
#include "vehicles/ui/fields.h"
#include "vehicles/ui/form_parts.h"
#include "vehicles/ui/text_rows_model.h"

namespace orb::vehicles::ui {

namespace {

// The brand picture: the supplier's name on a dark plate with a road line.
QPixmap brand_picture() {
    QPixmap pm(180, 96);
    pm.fill(QColor(24, 48, 96));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(240, 200, 40), 3));
    p.drawLine(10, 78, 170, 78);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPointSize(18);
    p.setFont(f);
    p.drawText(QRect(0, 10, 180, 40), Qt::AlignCenter, QStringLiteral("DRAVEL"));
    f.setPointSize(9);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 46, 180, 24), Qt::AlignCenter, QStringLiteral("pojazdy"));
    return pm;
}

}  // namespace

void cen_car::build() {
    auto* root = new QVBoxLayout(this);

    // Top: the picture, the list of registered sales, the screen's buttons.
    auto* top = new QHBoxLayout;
    root->addLayout(top, 2);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setPixmap(brand_picture());
    picture_->setAlignment(Qt::AlignTop);
    picture_->setToolTip(QStringLiteral("Podwójne kliknięcie: tabela pojazdów"));
    top->addWidget(picture_, 0, Qt::AlignTop);

    auto* list_box = new QVBoxLayout;
    top->addLayout(list_box, 1);
    list_box->addWidget(label(this, "Zgłoszone pojazdy"));
    grid_model_ = new text_rows_model(
        {QStringLiteral("Nr VIN"), QStringLiteral("Pojazd"), QStringLiteral("Data wyd."),
         QStringLiteral("Faktura"), QStringLiteral("Data fakt."), QStringLiteral("Wysłano")},
        this);
    grid_ = make_read_only_grid(grid_model_, this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setColumnWidth(0, 150);
    grid_->setColumnWidth(1, 210);
    grid_->setColumnWidth(2, 80);
    grid_->setColumnWidth(3, 110);
    grid_->setColumnWidth(4, 80);
    grid_->setMinimumHeight(150);
    list_box->addWidget(grid_);
    auto* under_list = new QHBoxLayout;
    ponownie_ = resend_button(this);
    under_list->addWidget(ponownie_);
    under_list->addStretch();
    list_box->addLayout(under_list);

    auto* side = new QVBoxLayout;
    top->addLayout(side);
    auto* aktualizacja = label(this, "aktualizacja");
    ref_ = button(this, "bt_ref", "Pobierz / Wyślij dane");
    ref_->setToolTip(QStringLiteral("Transfer listy pojazdów"));
    wolne_ = button(this, "Command2", "Wolne pojazdy");
    sprzedane_ = button(this, "Command3", "Pojazdy sprzedane do dealerów");
    cen_ = button(this, "bt_cen", "Kalkulacja ceny pojazdu");
    opcje_ = button(this, "Command6", "opcje");
    end_ = button(this, "bt_end", "Koniec pracy");
    side->addWidget(aktualizacja);
    for (QPushButton* b : {ref_, wolne_, sprzedane_, cen_, opcje_}) side->addWidget(b);
    side->addStretch();
    side->addWidget(end_);

    // The report.
    auto* report = new QGroupBox(QStringLiteral("Zgłoszenie wydania pojazdu"), this);
    root->addWidget(report, 3);
    auto* cols = new QHBoxLayout(report);

    auto* car = new QGridLayout;
    cols->addLayout(car, 3);
    vin_ = text_field(this, "pole_vin", 20);
    force_upper(vin_, true);
    marka_ = text_field(this, "pole_marka", 0);
    model_ = text_field(this, "pole_model", 0);
    wersja_ = text_field(this, "pole_wersja", 0);
    for (QLineEdit* f : {marka_, model_, wersja_}) limit_typed(f, 20);
    nr_rej_ = text_field(this, "pole_nr_rej", 20);
    force_upper(nr_rej_, false);
    fakt_ = text_field(this, "pole_fakt", 20);
    data_ = make_date_field("pole_data", {}, this);
    dwyd_ = make_date_field("pole_dwyd", {}, this);
    przebieg_ = mileage_field(this, "pole_przebieg");
    const int row = add_caption_rows(car, this,
                                     {
                                         {"Numer VIN pojazdu", vin_},
                                         {"Marka", marka_},
                                         {"Model", model_},
                                         {"Wersja", wersja_},
                                         {"Numer rejestracyjny", nr_rej_},
                                         {"Numer faktury sprzed.", fakt_},
                                         {"Data faktury", data_},
                                         {"Data wydania pojazdu", dwyd_},
                                         {"Przebieg", przebieg_},
                                     });
    car->setRowStretch(row, 1);

    auto* people = new QGridLayout;
    cols->addLayout(people, 4);
    people->addWidget(label(this, "Nabywca"), 0, 0);
    people->addWidget(label(this, "Użytkownik"), 0, 2);
    for (int k = 0; k < 4; ++k) {
        const std::string nn = "p_n" + std::to_string(k + 1);
        const std::string un = "p_u" + std::to_string(k + 1);
        n_[size_t(k)] = text_field(this, nn.c_str(), 50);
        u_[size_t(k)] = text_field(this, un.c_str(), 50);
        people->addWidget(n_[size_t(k)], k + 1, 0, 1, 2);
        people->addWidget(u_[size_t(k)], k + 1, 2, 1, 2);
    }
    nnp_ = text_field(this, "p_nnp", 50);
    unp_ = text_field(this, "p_unp", 14);
    uem_ = text_field(this, "p_uem", 50);
    utl_ = text_field(this, "p_utl", 50);
    people->addWidget(label(this, "NIP"), 5, 0);
    people->addWidget(nnp_, 5, 1);
    people->addWidget(label(this, "NIP"), 5, 2);
    people->addWidget(unp_, 5, 3);
    people->addWidget(label(this, "e-mail"), 6, 2);
    people->addWidget(uem_, 6, 3);
    people->addWidget(label(this, "telefon"), 7, 2);
    people->addWidget(utl_, 7, 3);

    auto* zgody = new QGroupBox(QStringLiteral("Status zgody"), this);
    auto* zl = new QVBoxLayout(zgody);
    za_ = new QCheckBox(QStringLiteral("zgoda na przetwarzanie danych"), zgody);
    zb_ = new QCheckBox(QStringLiteral("zgoda na marketing"), zgody);
    ze_ = new QCheckBox(QStringLiteral("w tym marketing mailowy"), zgody);
    zf_ = new QCheckBox(QStringLiteral("zgoda na follow-up"), zgody);
    const char* znames[] = {"ch_zA", "ch_zB", "ch_zE", "ch_zF"};
    int zi = 0;
    for (QCheckBox* c : {za_, zb_, ze_, zf_}) {
        c->setObjectName(QString::fromLatin1(znames[zi++]));
        c->setTristate(true);
        zl->addWidget(c);
    }
    people->addWidget(zgody, 8, 0, 1, 4);
    people->setRowStretch(9, 1);

    auto* right = new QVBoxLayout;
    cols->addLayout(right, 3);
    auto* assistance = new QGroupBox(QStringLiteral("Assistance"), this);
    auto* al = new QGridLayout(assistance);
    as_[0] = new QRadioButton(QStringLiteral("jeden rok (standard)"), assistance);
    as_[1] = new QRadioButton(QStringLiteral("dwa lata"), assistance);
    unia_ = new QCheckBox(QStringLiteral("plus Unia"), assistance);
    unia_->setObjectName(QStringLiteral("ch_unia"));
    data_a_ = make_date_field("pole_dataA", {}, this);
    as_group_ = new QButtonGroup(this);
    as_group_->addButton(as_[0], 1);
    as_group_->addButton(as_[1], 2);
    al->addWidget(as_[0], 0, 0);
    al->addWidget(as_[1], 1, 0);
    al->addWidget(unia_, 0, 1);
    al->addWidget(data_a_, 1, 1);
    right->addWidget(assistance);

    auto* warranty = new QGroupBox(QStringLiteral("Gwarancja"), this);
    auto* gl = new QGridLayout(warranty);
    gw_[0] = new QRadioButton(QStringLiteral("4 lata lub 150 tysięcy (standard)"), warranty);
    gw_[1] = new QRadioButton(QStringLiteral("standard plus 50 tys."), warranty);
    data_b_ = make_date_field("pole_dataB", {}, this);
    gw_group_ = new QButtonGroup(this);
    gw_group_->addButton(gw_[0], 1);
    gw_group_->addButton(gw_[1], 2);
    gl->addWidget(gw_[0], 0, 0);
    gl->addWidget(gw_[1], 1, 0);
    gl->addWidget(data_b_, 1, 1);
    right->addWidget(warranty);

    auto* pick = new QGridLayout;
    branza_ = text_field(this, "pole_branza", 5);
    branza_->setReadOnly(true);
    branza_->setMaximumWidth(80);
    bt_br_ = button(this, "bt_br", "?");
    src_ = text_field(this, "pole_src", 2);
    src_->setReadOnly(true);
    src_->setMaximumWidth(80);
    bt_sr_ = button(this, "bt_sr", "?");
    for (QPushButton* b : {bt_br_, bt_sr_}) b->setMaximumWidth(30);
    pick->addWidget(label(this, "Branża klienta"), 0, 0);
    pick->addWidget(branza_, 0, 1);
    pick->addWidget(bt_br_, 0, 2);
    pick->addWidget(label(this, "Źródło pozyskania"), 1, 0);
    pick->addWidget(src_, 1, 1);
    pick->addWidget(bt_sr_, 1, 2);
    pick->setColumnStretch(3, 1);
    right->addLayout(pick);

    auto* finance = new QGroupBox(QStringLiteral("Forma finansowania"), this);
    auto* fl = new QHBoxLayout(finance);
    fn_[0] = new QRadioButton(QStringLiteral("Środki własne"), finance);
    fn_[1] = new QRadioButton(QStringLiteral("Leasing"), finance);
    fn_[2] = new QRadioButton(QStringLiteral("Kredyt"), finance);
    fn_group_ = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        fn_group_->addButton(fn_[size_t(k)], k + 1);
        fl->addWidget(fn_[size_t(k)]);
    }
    right->addWidget(finance);
    right->addStretch();
    wyslij_ = button(this, "Command1", "Wyślij zgłoszenie");
    wyslij_->setMinimumHeight(36);
    right->addWidget(wyslij_);

    as_group_->setObjectName(QStringLiteral("opc_as"));
    gw_group_->setObjectName(QStringLiteral("opc_gw"));
    fn_group_->setObjectName(QStringLiteral("opc_fn"));
    resize(1180, 760);
}

}  // namespace orb::vehicles::ui
