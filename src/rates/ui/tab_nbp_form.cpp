// tab_nbp: the window paints what the core of the form (rates/tab_nbp.h)
// answers and hands the user's choices to it.
#include "rates/ui/tab_nbp_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "rates/currency_names.h"
#include "rates/ui/rate_grid_model.h"
#include "store/access.h"
#include "store/table.h"

namespace orb::rates::ui {
namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString paint(const QColor& c) {
    return QStringLiteral("QPushButton { background-color: %1; text-align: left; }").arg(c.name());
}

QLineEdit* read_only(QWidget* parent, const char* name) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(QString::fromUtf8(name));
    f->setReadOnly(true);
    f->setFocusPolicy(Qt::NoFocus);
    return f;
}

}  // namespace

// The download's progress goes to the form's two fields, repainted at once
// (the download holds the event loop).
class tab_nbp_form::view : public download_view {
  public:
    explicit view(tab_nbp_form& f) : f_(f) {}
    void working_on(const std::string& text) override {
        f_.working_->setText(qs(text));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void countdown(const std::string& text) override {
        f_.countdown_->setText(qs(text));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

  private:
    tab_nbp_form& f_;
};

tab_nbp_form::tab_nbp_form(shell::context& ctx, QWidget* parent, download_options opts)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx),
      opts_(opts) {
    setObjectName(QStringLiteral("tab_nbp"));
    setWindowTitle(QStringLiteral("Tabela kursów NBP"));
    setModal(true);
    kur_ = ctx_.areas.at("TAB_KUR");
    if (!kur_) {
        // Opened beside whatever the session has, never in its current area.
        const std::string was = ctx_.glob_open;
        ctx_.glob_open = "NOSELECT";
        if (store::open_dbc(ctx_, ctx_.glob_sys, "TAB_KUR", "S", "TAB_KUR"))
            kur_ = ctx_.areas.at("TAB_KUR");
        ctx_.glob_open = was;
    }
    build();
}

tab_nbp_form::~tab_nbp_form() {
    clear_filter();
}

void tab_nbp_form::build() {
    auto* root = new QVBoxLayout(this);

    auto* keys = new QGridLayout;
    keys->setSpacing(2);
    constexpr int columns = 4;
    for (int k = 0; k < currency_buttons; ++k) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("bt_wal%1").arg(k + 1));
        b->setAutoDefault(false);
        b->setMinimumWidth(200);
        b->setStyleSheet(paint(grey()));
        b->setEnabled(false);
        keys->addWidget(b, k / columns, k % columns);
        connect(b, &QPushButton::clicked, this,
                [this, b] { choose(code_of_caption(b->text().toUtf8().toStdString())); });
        buttons_[size_t(k)] = b;
    }
    root->addLayout(keys);

    auto* lower = new QHBoxLayout;
    root->addLayout(lower, 1);

    model_ = new rate_grid_model(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setMinimumSize(560, 220);
    for (auto [col, w] : {std::pair{0, 85}, {1, 125}, {2, 95}, {3, 95}, {4, 95}})
        grid_->setColumnWidth(col, w);
    lower->addWidget(grid_, 3);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { show_details(i.isValid() ? i.row() : -1); });
    connect(grid_, &QTableView::clicked, this,
            [this](const QModelIndex& i) { show_details(i.isValid() ? i.row() : -1); });

    auto* side = new QVBoxLayout;
    lower->addLayout(side, 2);
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lab_kod"));
    QFont big = heading_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.8);
    heading_->setFont(big);
    side->addWidget(heading_);
    auto* details = new QGridLayout;
    side->addLayout(details);
    name_ = read_only(this, "pole_nazwa");
    number_ = read_only(this, "pole_tabela");
    date_ = read_only(this, "pole_data");
    mid_ = read_only(this, "pole_kurs");
    mid_->setAlignment(Qt::AlignRight);
    unit_ = new QLabel(this);
    unit_->setObjectName(QStringLiteral("lab_jednostka"));
    details->addWidget(new QLabel(QStringLiteral("Nazwa waluty"), this), 0, 0);
    details->addWidget(name_, 0, 1, 1, 2);
    details->addWidget(new QLabel(QStringLiteral("Numer tabeli"), this), 1, 0);
    details->addWidget(number_, 1, 1, 1, 2);
    details->addWidget(new QLabel(QStringLiteral("Data tabeli"), this), 2, 0);
    details->addWidget(date_, 2, 1, 1, 2);
    details->addWidget(new QLabel(QStringLiteral("Kurs średni"), this), 3, 0);
    details->addWidget(mid_, 3, 1);
    details->addWidget(unit_, 3, 2);
    side->addStretch();

    working_ = read_only(this, "pole_postep");
    countdown_ = read_only(this, "pole_licznik");
    countdown_->setMaximumWidth(60);
    countdown_->setAlignment(Qt::AlignRight);
    auto* progress = new QHBoxLayout;
    progress->addWidget(working_, 1);
    progress->addWidget(countdown_);
    side->addLayout(progress);

    refresh_ = new QPushButton(QStringLiteral("Odśwież od pocz.roku"), this);
    cancel_ = new QPushButton(QStringLiteral("Rezygnacja"), this);
    for (QPushButton* b : {refresh_, cancel_}) b->setAutoDefault(false);
    auto* actions = new QHBoxLayout;
    actions->addWidget(refresh_);
    actions->addWidget(cancel_);
    side->addLayout(actions);
    connect(refresh_, &QPushButton::clicked, this, [this] { refresh_from_year_start(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { leave(); });
    resize(1000, 700);
}

void tab_nbp_form::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (opened_) return;
    opened_ = true;
    QTimer::singleShot(0, this, [this] { opening(); });
}

void tab_nbp_form::opening() {
    heading_->setText(qs(chosen_));
    unit_->setText(qs("zł / " + chosen_));
    clear_filter();
    bool ran = false;
    if (kur_) {
        view v(*this);
        setEnabled(false);
        ran = opening_download(ctx_, kur_->db(), v, last_, opts_);
        setEnabled(true);
    }
    // A damaged WALUTY.MEM has been reported; the list keeps what it held.
    static_cast<void>(reload_names(ctx_));
    build_buttons();
    after_download(ran);
    if (!timed_out_) filter_and_highlight();
    opening_done_ = true;
}

void tab_nbp_form::refresh_from_year_start() {
    clear_filter();
    // A damaged WALUTY.MEM has been reported; the list keeps what it held.
    static_cast<void>(reload_names(ctx_));
    if (!kur_) return;
    view v(*this);
    setEnabled(false);
    const bool ran = year_start_download(ctx_, kur_->db(), v, last_, opts_);
    setEnabled(true);
    build_buttons();
    after_download(ran);
    if (timed_out_) return;
    // Every currency until a button is pressed.
    kur_->set_order(2, true);
    kur_->set_filter({});
    model_->reload(kur_);
    if (model_->rowCount() > 0) grid_->selectRow(0);
    show_details(model_->rowCount() > 0 ? 0 : -1);
}

void tab_nbp_form::after_download(bool ran) {
    if (!ran || last_.end != download_end::timed_out) return;
    // The message has been shown; the form closes, what was written stays.
    timed_out_ = true;
    leave();
}

void tab_nbp_form::build_buttons() {
    if (!kur_) return;
    const auto keys = rates::build_buttons(kur_->db(), ctx_.settings);
    for (int k = 0; k < currency_buttons; ++k) {
        QPushButton* b = buttons_[size_t(k)];
        const currency_button& c = keys[size_t(k)];
        b->setText(qs(c.caption));
        QFont f = b->font();
        f.setBold(c.bold);
        b->setFont(f);
        b->setEnabled(c.enabled);
    }
}

void tab_nbp_form::choose(const std::string& code) {
    if (code.empty()) return;
    chosen_ = code;
    filter_and_highlight();
}

void tab_nbp_form::filter_and_highlight() {
    for (QPushButton* b : buttons_) {
        const bool mine =
            !b->text().trimmed().isEmpty() && b->text().trimmed().startsWith(qs(chosen_));
        b->setStyleSheet(paint(mine ? green() : grey()));
    }
    if (kur_) {
        kur_->set_order(2, true);
        store::condition c;
        c.field = "WALUTA";
        c.o = store::condition::eq;
        c.v = chosen_;
        kur_->set_filter({c});
        kur_->go_top();
    }
    model_->reload(kur_);
    if (model_->rowCount() > 0) grid_->selectRow(0);
    show_details(model_->rowCount() > 0 ? 0 : -1);
    working_->clear();
    countdown_->clear();
}

void tab_nbp_form::show_details(int row) {
    const rate_row* r = model_->row_at(row);
    if (!r) {
        heading_->setText(qs(chosen_));
        unit_->setText(qs("zł / " + chosen_));
        for (QLineEdit* f : {name_, number_, date_, mid_}) f->clear();
        return;
    }
    if (kur_) kur_->go(r->recno);
    const rate_details d = details_of(ctx_.settings, r->waluta, r->tabela, r->data, r->kurs_sr);
    heading_->setText(qs(d.heading));
    name_->setText(qs(d.name));
    number_->setText(qs(d.number));
    date_->setText(qs(d.date));
    mid_->setText(qs(d.mid));
    unit_->setText(qs(d.unit));
}

void tab_nbp_form::clear_filter() {
    if (kur_) kur_->set_filter({});
}

void tab_nbp_form::leave() {
    closing_ = true;
    done(QDialog::Rejected);
}

void tab_nbp_form::done(int r) {
    // Every way out leaves TAB_KUR unfiltered for the other screens.
    clear_filter();
    QDialog::done(r);
}

void tab_nbp_form::closeEvent(QCloseEvent* e) {
    // There is no close box: only "Rezygnacja" (or a timed-out download) closes.
    if (closing_) {
        clear_filter();
        QDialog::closeEvent(e);
    } else {
        e->ignore();
    }
}

void tab_nbp_form::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

void open_tab_nbp(shell::context& ctx, QWidget* parent) {
    tab_nbp_form f(ctx, parent);
    f.exec();
}

}  // namespace orb::rates::ui
