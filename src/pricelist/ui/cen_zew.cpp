// cen_zew: the price-list work screen. The window paints what the core of
// the screen answers (list_switch, pole_ref, incremental_search, ref_zam,
// ask_update ...); it decides nothing of its own.
#include "pricelist/ui/cen_zew.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/decimal_input.h"
#include "orders/current_order.h"
#include "orders/substitute_list.h"
#include "pricelist/import/import_cennika.h"
#include "pricelist/screen/screen_prompt.h"
#include "pricelist/screen/screen_substitutes.h"
#include "pricelist/screen/search.h"
#include "pricelist/ui/cen_zew_opc.h"
#include "pricelist/ui/list_grid.h"
#include "pricelist/ui/list_model.h"
#include "pricelist/update/transfer.h"
#include "shell/ui/screen_handle.h"
#include "store/access.h"

namespace orb::pricelist::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
std::string ss(const QString& s) {
    return s.toUtf8().toStdString();
}

QString paint(const QColor& c) {
    return QStringLiteral("background-color: %1;").arg(c.name());
}

QString number_text(double v) {
    return v == double(static_cast<long long>(v)) ? QString::number(static_cast<long long>(v))
                                                  : qs(decimal_edit_text(v, 2));
}

// While an import runs its progress texts go to the screen's progress label;
// everything else goes on to the run's notifier.
class progress_to_label : public notifier {
  public:
    progress_to_label(shell::context& ctx, QLabel* label)
        : ctx_(ctx), inner_(ctx.note), label_(label) {
        ctx_.note = this;
    }
    ~progress_to_label() override { ctx_.note = inner_; }
    progress_to_label(const progress_to_label&) = delete;
    progress_to_label& operator=(const progress_to_label&) = delete;

    msg_answer message(const std::string& title, const std::string& text, msg_icon icon,
                       msg_buttons buttons, int timeout_ms) override {
        return inner_ ? inner_->message(title, text, icon, buttons, timeout_ms) : msg_answer::ok;
    }
    msg_answer message_detail(const std::string& title, const std::string& text,
                              const msg_detail& detail, msg_icon icon, msg_buttons buttons,
                              int timeout_ms) override {
        return inner_ ? inner_->message_detail(title, text, detail, icon, buttons, timeout_ms)
                      : msg_answer::ok;
    }
    void wait(const std::string& text) override {
        if (inner_) inner_->wait(text);
    }
    void wait_clear() override {
        if (inner_) inner_->wait_clear();
    }
    void status(const std::string& text) override {
        if (inner_) inner_->status(text);
    }
    void progress(const std::string& text) override {
        label_->setText(qs(text));
        label_->repaint();  // the import holds the event loop
    }

  private:
    shell::context& ctx_;
    notifier* inner_;
    QLabel* label_;
};

}  // namespace

cen_zew::cen_zew(shell::context& ctx, cen_zew_hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("cen_zew"));
    setWindowTitle(QStringLiteral("Cennik dostawcy"));
    build();
    open_screen();
}

cen_zew::~cen_zew() {
    release_tables();
}

void cen_zew::build() {
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    szukaj_ = new QLineEdit(this);
    szukaj_->setObjectName(QStringLiteral("pole_szukaj"));
    szukaj_->setMinimumWidth(220);
    szukaj_->installEventFilter(this);  // Down moves into the grid
    top->addWidget(szukaj_);
    for (int n = 0; n <= 4; ++n) {
        lists_[n] = new QPushButton(
            n == 0 ? QStringLiteral("Podstawowy") : QStringLiteral("Cennik - %1").arg(n), this);
        lists_[n]->setAutoDefault(false);
        lists_[n]->setStyleSheet(paint(grey()));
        top->addWidget(lists_[n]);
        connect(lists_[n], &QPushButton::clicked, this, [this, n] { set_pole_num(n); });
    }
    top->addStretch();
    root->addLayout(top);

    model_ = new list_model(this);
    grid_ = new list_grid(this);
    grid_->setModel(model_);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->setMinimumHeight(260);
    // Tab leaves the grid for the next control; Enter on a row adds the item
    // to the order as a double click does (eventFilter).
    grid_->setTabKeyNavigation(false);
    grid_->installEventFilter(this);
    root->addWidget(grid_, 1);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (quiet_rows_ || !current.isValid()) return;
                model_->go_row(current.row());
                pole_ref();
            });
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        model_->go_row(i.row());
        pole_ref();
    });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) add_to_order();
    });
    connect(grid_, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) {
        const QModelIndex i = grid_->indexAt(p);
        if (i.isValid() && model_->go_row(i.row())) {
            quiet_rows_ = true;
            grid_->selectionModel()->setCurrentIndex(
                i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            quiet_rows_ = false;
            pole_ref();
        }
        show_substitutes();
    });

    auto* bottom = new QHBoxLayout;
    root->addLayout(bottom);

    auto* details = new QGridLayout;
    bottom->addLayout(details, 3);
    indeks_ = new QLineEdit(this);
    indeks_->hide();
    lab_naz_ = new QLabel(QStringLiteral("Nazwa"), this);
    lab_ozn_ = new QLabel(QStringLiteral("Oznaczenie"), this);
    for (QLabel* l : {lab_naz_, lab_ozn_}) {
        l->setCursor(Qt::PointingHandCursor);
        l->setStyleSheet(QStringLiteral("text-decoration: underline;"));
        l->installEventFilter(this);
    }
    nazwa_ = new QLineEdit(this);
    oznaczenie_ = new QLineEdit(this);
    jedn_ = new QLineEdit(this);
    pkwiu_ = new QLineEdit(this);
    vat_ = new QLineEdit(this);
    netto_ = new QLineEdit(this);
    // The name and the code fields hold their longest values (50 and 20
    // characters) whole.
    nazwa_->setMinimumWidth(fontMetrics().horizontalAdvance(QString(50, QLatin1Char('n'))) + 16);
    oznaczenie_->setMinimumWidth(fontMetrics().horizontalAdvance(QString(20, QLatin1Char('N'))) +
                                 16);
    for (QLineEdit* f : {jedn_, vat_}) f->setMaximumWidth(70);
    netto_->setMaximumWidth(110);
    brutto_ = new QLabel(QStringLiteral("0.00 zł"), this);
    waluta_ = new QLabel(this);
    kurs_ = new QLabel(this);
    tabela_ = new QLabel(this);
    details->addWidget(lab_naz_, 0, 0);
    details->addWidget(nazwa_, 0, 1, 1, 5);
    details->addWidget(lab_ozn_, 1, 0);
    details->addWidget(oznaczenie_, 1, 1, 1, 2);
    details->addWidget(new QLabel(QStringLiteral("Jedn.m."), this), 1, 3);
    details->addWidget(jedn_, 1, 4);
    details->addWidget(new QLabel(QStringLiteral("PKWiU"), this), 2, 0);
    details->addWidget(pkwiu_, 2, 1, 1, 2);
    details->addWidget(new QLabel(QStringLiteral("VAT:"), this), 2, 3);
    details->addWidget(vat_, 2, 4);
    details->addWidget(new QLabel(QStringLiteral("%"), this), 2, 5);
    details->addWidget(new QLabel(QStringLiteral("Cena sprz.netto"), this), 3, 0);
    details->addWidget(netto_, 3, 1);
    details->addWidget(new QLabel(QStringLiteral("zł"), this), 3, 2);
    details->addWidget(waluta_, 3, 3);
    details->addWidget(kurs_, 3, 4, 1, 2);
    details->addWidget(new QLabel(QStringLiteral("Cena sprz.brutto"), this), 4, 0);
    details->addWidget(brutto_, 4, 1);
    details->addWidget(tabela_, 4, 3, 1, 3);
    connect(netto_, &QLineEdit::textChanged, this, [this] { update_gross(); });

    auto* middle = new QVBoxLayout;
    bottom->addLayout(middle, 2);
    zam_ = new QPlainTextEdit(this);
    zam_->setReadOnly(true);
    zam_->setMaximumHeight(130);
    middle->addWidget(zam_);
    aktualizacja_ = new QLabel(this);
    middle->addWidget(aktualizacja_);
    postep_ = new QLabel(this);
    postep_->hide();
    middle->addWidget(postep_);

    auto* buttons = new QGridLayout;
    bottom->addLayout(buttons, 2);
    auto button = [this](const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setAutoDefault(false);
        return b;
    };
    // Access letters: none of P, S, N, K, the keys that reach the main menu
    // from this screen.
    import_ = button("&import cennika");
    opcje_ = button("&opcje");
    kursy_ = button("&Tabela kursów");
    biezace_ = button("&Bieżące zamówienie");
    archiwum_ = button("&Archiwum zamówień");
    transfer_ = button("Pobierz / Wyślij &dane");
    transfer_->setToolTip(
        QStringLiteral("Transfer katalogu towarów, zamówień i plików z fakturami zakupu"));
    zapytanie_ = button("Wyślij &zapytanie");
    koniec_ = button("Koniec p&racy");
    buttons->addWidget(import_, 0, 0);
    buttons->addWidget(opcje_, 0, 1);
    buttons->addWidget(biezace_, 1, 0);
    buttons->addWidget(archiwum_, 1, 1);
    buttons->addWidget(transfer_, 2, 0);
    buttons->addWidget(zapytanie_, 2, 1);
    buttons->addWidget(kursy_, 3, 0);
    buttons->addWidget(koniec_, 3, 1);

    connect(szukaj_, &QLineEdit::textChanged, this, [this](const QString& t) { search(t); });
    connect(import_, &QPushButton::clicked, this, [this] { run_import(); });
    connect(opcje_, &QPushButton::clicked, this, [this] { run_opcje(); });
    connect(kursy_, &QPushButton::clicked, this, [this] {
        if (hooks_.tab_nbp) hooks_.tab_nbp(ctx_, this);
    });
    connect(biezace_, &QPushButton::clicked, this, [this] {
        if (hooks_.zam_akt && ctx_.areas.at(orders::zm_alias))
            hooks_.zam_akt(ctx_, this, shown_.type_letter, shown_.supplier);
    });
    connect(archiwum_, &QPushButton::clicked, this, [this] {
        if (hooks_.zam_arch) hooks_.zam_arch(ctx_, this);
    });
    connect(transfer_, &QPushButton::clicked, this, [this] { run_transfer(); });
    connect(zapytanie_, &QPushButton::clicked, this, [this] {
        if (hooks_.send_zap) hooks_.send_zap(ctx_, this, typed_number(ss(indeks_->text())));
    });
    connect(koniec_, &QPushButton::clicked, this, [this] { koniec_pracy(); });
    resize(1000, 640);
}

void cen_zew::open_screen() {
    model_->clear();
    const std::array<list_button, 5> b = list_buttons(ctx_);
    for (int n = 0; n <= 4; ++n) {
        lists_[n]->setVisible(b[n].shown);
        lists_[n]->setEnabled(b[n].enabled);
        lists_[n]->setText(qs(b[n].caption));
        // Alt+0 .. Alt+4 press the list buttons (their captions are the
        // dealer's own names, which carry no access letter).
        lists_[n]->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + n)));
    }
    opcje_->setEnabled(ctx_.has_status);
    last_stamp_ = ctx_.settings.text("akt_uzup");
    set_pole_num(0);
    szukaj_->setFocus(Qt::OtherFocusReason);
}

store::table* cen_zew::list_table() const {
    return ctx_.areas.at(cen_zew_alias);
}

void cen_zew::release_tables() {
    if (model_) model_->clear();
    shown_ = list_state{};
}

void cen_zew::hold_rows() {
    // The grid keeps showing its rows but reads no table; the screen
    // answers nothing on the list until it is switched to again.
    if (model_) model_->freeze();
    shown_ = list_state{};
}

void cen_zew::let_go() {
    store::table* t = list_table();
    if (t && shown_.type) kept_item_ = t->eof() ? 0 : t->recno();
    release_tables();
}

bool cen_zew::reread() {
    // Everything the screen shows comes from the tables again: the shared
    // tables (ZAMIEN for the row colours and the substitutes), the list with
    // its rate and the current order; the item shown stays when it is still
    // there.
    store::table* t = list_table();
    if (t && shown_.type) kept_item_ = t->eof() ? 0 : t->recno();
    const int64_t item = kept_item_;
    kept_item_ = 0;
    release_tables();
    if (!open_screen_tables(ctx_)) return false;
    set_pole_num(state_.pole_num);
    t = list_table();
    if (!t || !shown_.type) return false;
    if (item && t->go(item)) {
        show_rows();
        pole_ref();
    }
    return true;
}

void cen_zew::set_pole_num(int n) {
    for (int k = 0; k <= 4; ++k) lists_[k]->setStyleSheet(paint(k == n ? green() : grey()));
    import_->setEnabled(false);
    // The grid lets go of the list table before the switch closes it.
    if (switch_closes_list(ctx_, n)) release_tables();

    state_ = list_switch(ctx_, n);
    if (state_.outcome == switch_outcome::out_of_range) {
        release_tables();
        return;
    }
    zapytanie_->setEnabled(state_.query_enabled);
    setWindowTitle(qs(state_.caption));
    waluta_->setText(qs(state_.currency_label));
    kurs_->setText(qs(state_.rate_text));
    tabela_->setText(qs(state_.rate_table_text));
    show_details(record_fields{});
    vat_->setText(number_text(state_.vat));
    update_gross();
    if (state_.outcome == switch_outcome::unknown_type) return;
    if (state_.outcome == switch_outcome::cannot_open) {
        release_tables();
        return;
    }

    if (hooks_.rebuild_order)
        hooks_.rebuild_order(ctx_, state_.type_letter);
    else
        orders::load_current_order(ctx_, state_.type_letter);
    model_->bind(list_table(), state_.type, state_.rate.currency, ctx_.areas.at(orders::zmm_alias));
    shown_ = state_;
    if (state_.type) {
        // A column is as wide as its caption or its widest value, in digits.
        const QFontMetrics fm(grid_->font());
        for (size_t c = 0; c < state_.type->columns.size(); ++c) {
            const int chars = state_.type->columns[c].width + 1;
            grid_->setColumnWidth(int(c), fm.horizontalAdvance(QString(chars, QLatin1Char('0'))));
        }
    }
    show_rows();
    pole_ref();
    ref_zam();

    aktualizacja_->setText(qs(state_.update_text));
    import_->setEnabled(state_.import_enabled);
    import_->setStyleSheet(state_.import_green ? paint(green()) : QString());
}

void cen_zew::show_rows() {
    const int row = model_->show_current();
    quiet_rows_ = true;
    if (row >= 0) {
        const QModelIndex i = model_->index(row, 0);
        grid_->selectionModel()->setCurrentIndex(
            i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid_->scrollTo(i, QAbstractItemView::PositionAtTop);
    } else {
        grid_->selectionModel()->clearSelection();
    }
    quiet_rows_ = false;
}

void cen_zew::pole_ref() {
    store::table* t = list_table();
    if (!t || !shown_.type) {
        release_tables();
        return;
    }
    const store::record current = t->eof() || t->recno() == 0 ? store::record{} : t->current();
    show_details(pricelist::pole_ref(*shown_.type, current, shown_.rate.rate, ctx_.glob_vat_a));
}

void cen_zew::show_details(const record_fields& f) {
    indeks_->setText(QString::number(static_cast<long long>(f.indeks)));
    nazwa_->setText(qs(f.nazwa));
    oznaczenie_->setText(qs(f.oznaczenie));
    jedn_->setText(qs(f.jedn_m));
    pkwiu_->setText(qs(f.pkwiu));
    vat_->setText(number_text(f.vat));
    netto_->setText(qs(decimal_edit_text(f.net, 2)));
    update_gross();
}

void cen_zew::update_gross() {
    brutto_->setText(qs(gross_label(ss(netto_->text()), ss(vat_->text()))));
}

void cen_zew::ref_zam() {
    QString text = qs(pricelist::ref_zam(ctx_.areas.at(orders::zm_alias)));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    zam_->setPlainText(text);
}

void cen_zew::search(const QString& text) {
    store::table* t = list_table();
    if (!t || !shown_.type) return;
    const search_result r = incremental_search(*t, ss(text));
    QPalette p = szukaj_->palette();
    p.setColor(QPalette::Text, r.found == search_found::neither ? Qt::red : Qt::black);
    szukaj_->setPalette(p);
    if (r.found == search_found::neither) return;
    show_rows();
}

void cen_zew::sort_by(int tag) {
    store::table* t = list_table();
    if (!t || !shown_.type) return;
    if (sort_staying(*t, tag)) show_rows();
}

void cen_zew::show_substitutes() {
    store::table* t = list_table();
    if (!t || !shown_.type) return;
    const substitutes_item item = substitutes_item_of(*t);
    if (!substitutes_wanted(ctx_, item.kod_prod)) return;
    if (hooks_.zam_show) hooks_.zam_show(ctx_, this, item.kod_prod);
    if (!(t = list_table())) return;
    after_substitutes(*t, ctx_.glob_kdp, item.recno);
    show_rows();
}

shown_details cen_zew::details() const {
    return {ss(indeks_->text()), ss(oznaczenie_->text()), ss(nazwa_->text()),
            ss(jedn_->text()),   ss(netto_->text()),      ss(vat_->text())};
}

void cen_zew::add_to_order() {
    if (!list_table() || !shown_.type) return;
    if (hooks_.zam_dod) hooks_.zam_dod(ctx_, this, shown_.type_letter, order_line(details()));
    ref_zam();
}

void cen_zew::run_import() {
    const int n = state_.pole_num;
    hold_rows();  // the import may reopen the list table
    postep_->clear();
    postep_->show();
    {
        progress_to_label to_label(ctx_, postep_);
        if (hooks_.import_list)
            hooks_.import_list(ctx_, n);
        else
            import_cennika(ctx_, n);
    }
    postep_->hide();
    if (ctx_.note) ctx_.note->wait_clear();  // however the import ended
    set_pole_num(n);
}

void cen_zew::run_transfer() {
    // The transfer reads updates into the tables the grid shows; the grid
    // lets go of them, still showing its rows, and the list is switched to
    // again afterwards.
    int n = state_.pole_num;
    hold_rows();
    if (hooks_.transfer)
        hooks_.transfer(ctx_, this);
    else
        n = transfer_data(ctx_, transfer_request{n, last_stamp_}).pole_num;
    if (ctx_.note) ctx_.note->wait_clear();  // however the transfer ended
    set_pole_num(n);
}

void cen_zew::run_opcje() {
    const bool saved = hooks_.opcje ? hooks_.opcje(ctx_, this) : edit_list_settings(ctx_, this);
    if (!saved) return;
    if (ctx_.note)
        ctx_.note->message("Zmiany zostały zapisane", "Uruchom program ponownie...",
                           msg_icon::information, msg_buttons::ok, 4000);
    close();
}

void cen_zew::koniec_pracy() {
    release_tables();
    ctx_.areas.close_all();
    close();
    if (hooks_.end_program) hooks_.end_program();
}

void cen_zew::activated() {
    ref_zam();
    last_stamp_ = ctx_.settings.text("akt_uzup");
    if (ask_update(ctx_, prompt_shown_)) run_transfer();
}

bool cen_zew::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !activation_pending_) {
        // Posted, so no question is asked inside the activation itself.
        activation_pending_ = true;
        QTimer::singleShot(0, this, [this] {
            activation_pending_ = false;
            activated();
        });
    }
    return QWidget::event(e);
}

void cen_zew::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void cen_zew::closeEvent(QCloseEvent* e) {
    release_tables();
    QWidget::closeEvent(e);
}

bool cen_zew::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool plain = !(k->modifiers() & ~Qt::KeypadModifier);
        if (watched == grid_ && plain &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            const QModelIndex i = grid_->currentIndex();
            if (i.isValid() && model_->go_row(i.row())) {
                pole_ref();
                add_to_order();
            }
            return true;
        }
        if (watched == szukaj_ && plain && k->key() == Qt::Key_Down) {
            // Into the grid on the item the search found; the row becomes
            // the current record, as a row change in the grid does.
            grid_->setFocus(Qt::TabFocusReason);
            const QModelIndex i = grid_->currentIndex();
            if (i.isValid() && model_->go_row(i.row())) pole_ref();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (watched == lab_ozn_) {
            sort_by(1);
            return true;
        }
        if (watched == lab_naz_) {
            sort_by(2);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

shell::screen_opener cen_zew_opener(cen_zew_hooks hooks) {
    return [hooks](shell::context& ctx) -> std::optional<shell::open_screen> {
        auto* w = new cen_zew(ctx, hooks);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return shell::ui::screen_handle(w, w->bt_koniec());
    };
}

}  // namespace orb::pricelist::ui
