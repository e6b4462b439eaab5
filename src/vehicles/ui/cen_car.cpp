// cen_car: the vehicle screen's behaviour. The window decides nothing of its
// own: the core answers the lookup, the dates, the checks and the sending.
#include "vehicles/ui/cen_car.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "common/dates.h"
#include "common/decimal_input.h"
#include "orders/temp_table.h"
#include "shell/ui/screen_handle.h"
#include "vehicles/end_dates.h"
#include "vehicles/sale_fields.h"
#include "vehicles/ui/fields.h"
#include "vehicles/ui/get_brn.h"
#include "vehicles/ui/get_src.h"
#include "vehicles/ui/list_car.h"
#include "vehicles/ui/stock_browse.h"
#include "vehicles/ui/text_rows_model.h"
#include "vehicles/vin_lookup.h"

namespace orb::vehicles::ui {

namespace {

consent consent_of(const QCheckBox* c) {
    switch (c->checkState()) {
        case Qt::Checked:
            return consent::checked;
        case Qt::Unchecked:
            return consent::unchecked;
        default:
            return consent::undetermined;
    }
}

}  // namespace

cen_car::cen_car(shell::context& ctx, cen_car_hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("cen_car"));
    build();
    wire();
    open_screen();
}

cen_car::~cen_car() = default;

void cen_car::wire() {
    connect(vin_, &QLineEdit::textChanged, this, [this] { vin_changed(); });
    vin_->installEventFilter(this);
    picture_->installEventFilter(this);
    for (int k = 0; k < 4; ++k) {
        connect(n_[size_t(k)], &QLineEdit::textChanged, this,
                [this, k](const QString& t) { u_[size_t(k)]->setText(t); });
    }
    connect(nnp_, &QLineEdit::textChanged, this, [this](const QString& t) { unp_->setText(t); });
    connect(zb_, &QCheckBox::stateChanged, this, [this](int s) {
        if (s == Qt::Unchecked) ze_->setCheckState(Qt::Unchecked);
    });
    connect(as_group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) recompute_assistance();
    });
    connect(gw_group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) recompute_warranty();
    });
    connect(bt_br_, &QPushButton::clicked, this, [this] { pick_branza(); });
    connect(bt_sr_, &QPushButton::clicked, this, [this] { pick_source(); });
    connect(wyslij_, &QPushButton::clicked, this, [this] { wyslij(); });
    connect(ponownie_, &QPushButton::clicked, this, [this] { resend_current(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { update_resend_button(); });
    connect(ref_, &QPushButton::clicked, this, [this] {
        if (hooks_.update) hooks_.update(ctx_, this);
        refresh_list();
    });
    connect(wolne_, &QPushButton::clicked, this, [this] { open_list('W'); });
    connect(sprzedane_, &QPushButton::clicked, this, [this] { open_list('S'); });
    // The configurator is reached through its hook; without one the button
    // does nothing.
    connect(cen_, &QPushButton::clicked, this, [this] {
        if (hooks_.get_cen) hooks_.get_cen(ctx_, this);
    });
    connect(end_, &QPushButton::clicked, this, [this] { koniec_pracy(); });
}

void cen_car::open_screen() {
    grid_model_->set_rows({});
    setWindowTitle(QStringLiteral("Rejestracja pojazdów sprzedanych  - ") +
                   qs(alltrim(ctx_.glob_im)) + QLatin1Char(' ') + qs(alltrim(ctx_.glob_naz)));
    orders::ensure_open(ctx_, "TAB_KUR", "TAB_KUR");

    const date_time today = ctx_.clock->today();
    set_field_date(data_, today);
    set_field_date(dwyd_, today);
    przebieg_->setText(QStringLiteral("0"));
    za_->setCheckState(Qt::Checked);
    for (QCheckBox* c : {zb_, ze_, zf_}) c->setCheckState(Qt::PartiallyChecked);
    as_[0]->setChecked(true);
    gw_[0]->setChecked(true);
    src_->setText(QStringLiteral("0"));
    opcje_->setEnabled(ctx_.has_status);
    recompute_assistance();
    recompute_warranty();
    refresh_list();
    vin_->setFocus(Qt::OtherFocusReason);
}

void cen_car::refresh_list() {
    const int64_t was = [&]() -> int64_t {
        const QModelIndex i = grid_->currentIndex();
        return i.isValid() && i.row() < int(sales_.size()) ? sales_[size_t(i.row())].recno : 0;
    }();
    sales_ = registered_sales(ctx_);
    QVector<QStringList> rows;
    int at = sales_.empty() ? -1 : 0;
    for (size_t i = 0; i < sales_.size(); ++i) {
        const sale_row& s = sales_[i];
        rows.push_back({qs(s.vin), qs(s.pojazd), date_text(s.wyd_dt), qs(s.fakt_nr),
                        date_text(s.fakt_dt),
                        s.time_wys.empty() ? QStringLiteral("nie wysłano") : qs(ttoc(s.time_wys))});
        if (s.recno == was) at = int(i);
    }
    grid_model_->set_rows(rows);
    if (at >= 0)
        grid_->selectionModel()->setCurrentIndex(
            grid_model_->index(at, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    update_resend_button();
}

void cen_car::update_resend_button() {
    const QModelIndex i = grid_->currentIndex();
    const bool unsent =
        i.isValid() && i.row() < int(sales_.size()) && sales_[size_t(i.row())].time_wys.empty();
    ponownie_->setEnabled(unsent);
}

void cen_car::vin_changed() {
    const auto found = find_stock_vehicle(ctx_, ss(vin_->text()));
    remembered_vin_ = found ? found->vin : std::string();
    marka_->setText(found ? qs(found->marka) : QString());
    model_->setText(found ? qs(found->model) : QString());
    wersja_->setText(found ? qs(found->wersja) : QString());
    nr_rej_->setText(found ? qs(found->nr_rej_pl) : QString());
}

void cen_car::vin_left() {
    const std::string now = ss(vin_->text());
    const std::string done = complete_vin(now, remembered_vin_);
    if (done != now) vin_->setText(qs(done));
}

void cen_car::recompute_assistance() {
    set_field_date(data_a_,
                   assistance_end(ctx_.clock->today(), as_group_->checkedId() == 2 ? 2 : 1));
}

void cen_car::recompute_warranty() {
    set_field_date(data_b_, warranty_end(ctx_.clock->today()));
}

void cen_car::pick_branza() {
    // Cancelling the picker leaves the field empty.
    const auto code = get_brn(ctx_, this);
    branza_->setText(code ? qs(*code) : QString());
}

void cen_car::pick_source() {
    const auto code = get_src(ctx_, this);
    src_->setText(QString::number(code.value_or(0)));
}

sale_entry cen_car::entry() const {
    sale_entry e;
    e.vin = ss(vin_->text());
    e.marka = ss(marka_->text());
    e.model = ss(model_->text());
    e.wersja = ss(wersja_->text());
    e.nr_rej = ss(nr_rej_->text());
    e.fakt_nr = ss(fakt_->text());
    e.fakt_dt = field_date(data_);
    e.wyd_dt = field_date(dwyd_);
    // A whole number as typed; 0 while the field holds none.
    e.przebieg = parse_decimal(ss(przebieg_->text()), 0).value_or(0);
    for (size_t k = 0; k < 4; ++k) {
        e.n[k] = ss(n_[k]->text());
        e.u[k] = ss(u_[k]->text());
    }
    e.n_nip = ss(nnp_->text());
    e.u_nip = ss(unp_->text());
    e.u_email = ss(uem_->text());
    e.u_telef = ss(utl_->text());
    e.zgoda_a = consent_of(za_);
    e.zgoda_b = consent_of(zb_);
    e.zgoda_e = consent_of(ze_);
    e.zgoda_f = consent_of(zf_);
    e.assist_typ = as_group_->checkedId() == 2 ? 2 : 1;
    e.assist_un = unia_->isChecked();
    e.ass_term = field_date(data_a_);
    e.gwar_typ = gw_group_->checkedId() == 2 ? 2 : 1;
    e.gwar_term = field_date(data_b_);
    const int f = fn_group_->checkedId();
    e.finans = f == 2   ? financing::leasing
               : f == 3 ? financing::credit
               : f == 1 ? financing::own_funds
                        : financing::none;
    e.branza = ss(branza_->text());
    e.zrodlo = src_->text().trimmed().toInt();
    return e;
}

void cen_car::focus_field(sale_focus f) {
    QWidget* w = f == sale_focus::vin       ? static_cast<QWidget*>(vin_)
                 : f == sale_focus::fakt_nr ? fakt_
                 : f == sale_focus::wyd_dt  ? dwyd_
                 : f == sale_focus::n1      ? n_[0]
                                            : nullptr;
    if (w) w->setFocus(Qt::OtherFocusReason);
}

void cen_car::wyslij() {
    const register_outcome r = register_sale(ctx_, entry(), [this] { refresh_list(); });
    if (!r.registered) {
        focus_field(r.focus);
        return;
    }
    close();
}

void cen_car::resend_current() {
    const QModelIndex i = grid_->currentIndex();
    if (!i.isValid() || i.row() >= int(sales_.size())) return;
    resend_sale(ctx_, sales_[size_t(i.row())].recno);
    refresh_list();
}

list_car_form* cen_car::open_list(char kind) {
    QPointer<list_car_form>& slot = lists_[kind == 'S' ? 1 : 0];
    if (!slot) {
        slot = new list_car_form(ctx_, kind, this);
        slot->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        slot->rebuild();
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

void cen_car::show_stock() {
    stock_browse b(ctx_, this);
    b.exec();
    vin_changed();
}

void cen_car::koniec_pracy() {
    for (const QPointer<list_car_form>& l : lists_)
        if (l) l->close();
    ctx_.areas.close_all();
    close();
    if (hooks_.end_program) hooks_.end_program();
}

void cen_car::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void cen_car::closeEvent(QCloseEvent* e) {
    for (const QPointer<list_car_form>& l : lists_)
        if (l) l->close();
    QWidget::closeEvent(e);
}

bool cen_car::eventFilter(QObject* watched, QEvent* e) {
    if (watched == vin_ && e->type() == QEvent::FocusOut) vin_left();
    if (watched == picture_ && e->type() == QEvent::MouseButtonDblClick) {
        show_stock();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

shell::screen_opener cen_car_opener(cen_car_hooks hooks) {
    return [hooks](shell::context& ctx) -> std::optional<shell::open_screen> {
        auto* w = new cen_car(ctx, hooks);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return shell::ui::screen_handle(w, w->bt_end());
    };
}

}  // namespace orb::vehicles::ui
