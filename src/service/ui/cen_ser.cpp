// cen_ser: the service screen's behaviour. The window decides nothing of its
// own: the core answers the lookup, the dates, the checks and the sending.
#include "service/ui/cen_ser.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "common/dates.h"
#include "common/decimal_input.h"
#include "orders/temp_table.h"
#include "service/history_fetch.h"
#include "service/history_query.h"
#include "service/service_dates.h"
#include "service/vehicle_terms.h"
#include "shell/ui/screen_handle.h"
#include "vehicles/sale_fields.h"
#include "vehicles/ui/fields.h"
#include "vehicles/ui/text_rows_model.h"
#include "vehicles/vin_lookup.h"

namespace orb::service::ui {

namespace {

using vehicles::ui::date_text;
using vehicles::ui::field_date;
using vehicles::ui::qs;
using vehicles::ui::set_field_date;
using vehicles::ui::ss;

// The grid's short form of a history's text.
constexpr size_t info_column_chars = 120;

}  // namespace

cen_ser::cen_ser(shell::context& ctx, cen_ser_hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("cen_ser"));
    build();
    wire();
    open_screen();
}

cen_ser::~cen_ser() = default;

void cen_ser::wire() {
    for (int k = 0; k < 4; ++k) {
        connect(vin_[size_t(k)], &QLineEdit::textChanged, this, [this, k] { vin_changed(k); });
        vin_[size_t(k)]->installEventFilter(this);
    }
    connect(data_blk_, &QLineEdit::textChanged, this, [this] { block_date_changed(); });
    connect(pgl_, &QPushButton::clicked, this, [this] { wyslij_przeglad(); });
    connect(ponownie_, &QPushButton::clicked, this, [this] { resend_current(); });
    connect(grid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { update_resend_button(); });
    connect(rok_, &QPushButton::clicked, this, [this] { plus_rok(); });
    connect(ass_, &QPushButton::clicked, this, [this] { wyslij_assistance(); });
    connect(dzis_, &QPushButton::clicked, this, [this] { dzis(); });
    connect(gwr_, &QPushButton::clicked, this, [this] { wyslij_blokade(); });
    connect(ahs_, &QPushButton::clicked, this, [this] { wyslij_zapytanie(); });
    connect(grid2_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { show_history(i.isValid() ? i.row() : -1); });
    connect(odswiez_, &QPushButton::clicked, this, [this] { odswiez(); });
    connect(end_, &QPushButton::clicked, this, [this] { koniec_pracy(); });
}

void cen_ser::open_screen() {
    grid1_model_->set_rows({});
    grid2_model_->set_rows({});
    setWindowTitle(QStringLiteral("Rejestracja przeglądów - ") +
                   qs(vehicles::alltrim(ctx_.glob_im)) + QLatin1Char(' ') +
                   qs(vehicles::alltrim(ctx_.glob_naz)));
    orders::ensure_open(ctx_, "TAB_KUR", "TAB_KUR");
    lab_gwar_->clear();
    set_field_date(zlec_dt_, ctx_.clock->today());
    typ_[0]->setChecked(true);
    refresh_inspections();
    rebuild_histories();
    vin_[0]->setFocus(Qt::OtherFocusReason);
}

void cen_ser::refresh_inspections() {
    const int64_t was = [&]() -> int64_t {
        const QModelIndex i = grid1_->currentIndex();
        return i.isValid() && i.row() < int(inspections_.size())
                   ? inspections_[size_t(i.row())].recno
                   : 0;
    }();
    inspections_ = registered_inspections(ctx_);
    QVector<QStringList> rows;
    int at = inspections_.empty() ? -1 : int(inspections_.size()) - 1;
    for (size_t i = 0; i < inspections_.size(); ++i) {
        const inspection_row& s = inspections_[i];
        rows.push_back({qs(s.vin), qs(s.pojazd), QString::number(s.przebieg, 'f', 0), qs(s.zlec_nr),
                        date_text(s.zlec_dt),
                        s.time_wys.empty() ? QStringLiteral("nie wysłano") : qs(ttoc(s.time_wys))});
        if (s.recno == was) at = int(i);
    }
    grid1_model_->set_rows(rows);
    if (at >= 0)
        grid1_->selectionModel()->setCurrentIndex(
            grid1_model_->index(at, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    update_resend_button();
}

void cen_ser::update_resend_button() {
    const QModelIndex i = grid1_->currentIndex();
    ponownie_->setEnabled(i.isValid() && i.row() < int(inspections_.size()) &&
                          inspections_[size_t(i.row())].time_wys.empty());
}

void cen_ser::rebuild_histories() {
    histories_ = list_histories(ctx_).rows;
    QVector<QStringList> rows;
    for (const history_row& h : histories_)
        rows.push_back({qs(h.vin), qs(ttoc(h.time_rej)), qs(info_line(h.info, info_column_chars))});
    grid2_model_->set_rows(rows);
    if (histories_.empty()) {
        show_history(-1);
        return;
    }
    grid2_->selectionModel()->setCurrentIndex(
        grid2_model_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    show_history(0);
}

void cen_ser::show_history(int row) {
    if (row < 0 || row >= int(histories_.size())) {
        info_->clear();
        return;
    }
    info_->setPlainText(qs(shown_info(histories_[size_t(row)].info)));
}

void cen_ser::vin_changed(int index) {
    const auto found = vehicles::find_stock_vehicle(ctx_, ss(vin_[size_t(index)]->text()));
    remembered_vin_ = found ? found->vin : std::string();
    marka_->setText(found ? qs(found->marka) : QString());
    model_->setText(found ? qs(found->model) : QString());
    wersja_->setText(found ? qs(found->wersja) : QString());
    nr_rej_->setText(found ? qs(found->nr_rej_pl) : QString());
    lab_gwar_->setText(found ? qs(lookup_caption(found->gwar_term, index == 0)) : QString());
}

void cen_ser::vin_left(int index) {
    QLineEdit* f = vin_[size_t(index)];
    const std::string now = ss(f->text());
    const std::string done = vehicles::complete_vin(now, remembered_vin_);
    if (done != now) f->setText(qs(done));
}

void cen_ser::block_date_changed() {
    lab_gwar_->setText(qs(block_caption(field_date(data_blk_))));
}

inspection_entry cen_ser::inspection() const {
    inspection_entry e;
    e.vin = ss(vin_[0]->text());
    e.marka = ss(marka_->text());
    e.model = ss(model_->text());
    e.wersja = ss(wersja_->text());
    e.nr_rej_pl = ss(nr_rej_->text());
    e.zlec_nr = ss(zlec_nr_->text());
    e.zlec_dt = field_date(zlec_dt_);
    // A whole number as typed; 0 while the field holds none.
    e.przebieg = parse_decimal(ss(przebieg_->text()), 0).value_or(0);
    e.typ = typ_[1]->isChecked() ? inspection_kind::blacharsko : inspection_kind::okresowy;
    return e;
}

void cen_ser::wyslij_przeglad() {
    const service_outcome r = report_inspection(
        ctx_, inspection(), [this] { refresh_inspections(); }, [this] { close(); });
    if (r.focus == service_focus::vin) vin_[0]->setFocus(Qt::OtherFocusReason);
    if (r.focus == service_focus::zlec_nr) zlec_nr_->setFocus(Qt::OtherFocusReason);
}

void cen_ser::wyslij_assistance() {
    term_entry e{ss(vin_[1]->text()), ss(marka_->text()),    ss(model_->text()),
                 ss(wersja_->text()), field_date(data_ass_), ""};
    const service_outcome r = send_assistance(ctx_, e);
    if (r.focus == service_focus::vin) vin_[1]->setFocus(Qt::OtherFocusReason);
    if (r.focus == service_focus::date) data_ass_->setFocus(Qt::OtherFocusReason);
}

void cen_ser::wyslij_blokade() {
    term_entry e{ss(vin_[2]->text()), ss(marka_->text()),    ss(model_->text()),
                 ss(wersja_->text()), field_date(data_blk_), ss(powod_->text())};
    const service_outcome r = send_block(ctx_, e);
    if (r.focus == service_focus::vin) vin_[2]->setFocus(Qt::OtherFocusReason);
    if (r.focus == service_focus::date) data_blk_->setFocus(Qt::OtherFocusReason);
}

void cen_ser::wyslij_zapytanie() {
    const service_outcome r = send_history_query(ctx_, ss(vin_[3]->text()));
    if (r.focus == service_focus::vin) vin_[3]->setFocus(Qt::OtherFocusReason);
}

void cen_ser::plus_rok() {
    set_field_date(data_ass_, plus_one_year(ctx_.clock->today()));
}

void cen_ser::dzis() {
    set_field_date(data_blk_, ctx_.clock->today());
}

void cen_ser::odswiez() {
    fetch_histories(ctx_);
    rebuild_histories();
}

void cen_ser::resend_current() {
    const QModelIndex i = grid1_->currentIndex();
    if (!i.isValid() || i.row() >= int(inspections_.size())) return;
    resend_inspection(ctx_, inspections_[size_t(i.row())].recno);
    refresh_inspections();
}

void cen_ser::koniec_pracy() {
    ctx_.areas.close_all();
    close();
    if (hooks_.end_program) hooks_.end_program();
}

void cen_ser::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool cen_ser::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut)
        for (int k = 0; k < 4; ++k)
            if (watched == vin_[size_t(k)]) vin_left(k);
    return QWidget::eventFilter(watched, e);
}

shell::screen_opener cen_ser_opener(cen_ser_hooks hooks) {
    return [hooks](shell::context& ctx) -> std::optional<shell::open_screen> {
        auto* w = new cen_ser(ctx, hooks);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return shell::ui::screen_handle(w, w->bt_end());
    };
}

}  // namespace orb::service::ui
