#include "vehicles/ui/get_cen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "vehicles/ui/fields.h"
#include "vehicles/ui/options_model.h"

namespace orb::vehicles::ui {

namespace {

const QString chosen_style = QStringLiteral("QPushButton { background-color: #33cc33; }");
const QString other_style = QStringLiteral("QPushButton { background-color: #d3d3d3; }");

QLineEdit* read_only(const char* name, QWidget* parent, int width = 0, bool right = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (width) e->setFixedWidth(width);
    if (right) e->setAlignment(Qt::AlignRight);
    return e;
}

template <size_t N>
void paint(std::array<QPushButton*, N>& buttons, const std::array<choice_button, N>& state,
           int chosen) {
    for (size_t i = 0; i < N; ++i) {
        buttons[i]->setText(qs(state[i].caption));
        buttons[i]->setEnabled(state[i].enabled);
        buttons[i]->setStyleSheet(int(i) + 1 == chosen ? chosen_style : other_style);
    }
}

template <size_t N>
QGroupBox* button_group(const char* title, const char* name, std::array<QPushButton*, N>& out,
                        int columns, QWidget* parent) {
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    auto* grid = new QGridLayout(box);
    grid->setSpacing(2);
    for (size_t i = 0; i < N; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(empty_button), box);
        b->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i + 1));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        out[i] = b;
        grid->addWidget(b, int(i) / columns, int(i) % columns);
    }
    return box;
}

// Paints a cell with its row's own background; a selected row gets a dark
// line above and below instead of the selection colour.
class framed_row_delegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem o(option);
        const bool selected = o.state & QStyle::State_Selected;
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        QStyledItemDelegate::paint(p, o, index);
        if (!selected) return;
        p->save();
        p->setPen(QPen(QColor(0, 0, 128), 2));
        p->drawLine(o.rect.topLeft() + QPoint(0, 1), o.rect.topRight() + QPoint(0, 1));
        p->drawLine(o.rect.bottomLeft(), o.rect.bottomRight());
        p->restore();
    }
};

}  // namespace

get_cen_form::get_cen_form(shell::context& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), cfg_(std::make_unique<price_config>(ctx)) {
    setObjectName(QStringLiteral("get_cen"));
    setWindowTitle(QStringLiteral("Kalkulacja ceny katalogowej"));
    setModal(true);
    build();
    show_all();
}

get_cen_form::~get_cen_form() {
    // The option list lives only while the window is open.
    ctx_.areas.close(wp_tmp_alias);
}

void get_cen_form::build() {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(button_group("Marka", "opc_mr", mr_, 1, this), 1);
    top->addWidget(button_group("Model", "opc_md", md_, 3, this), 3);
    root->addLayout(top);

    auto* fields = new QGridLayout;
    model_ = read_only("pole_model", this);
    kod_md_ = read_only("pole_kod_md", this, 50);
    wersja_ = read_only("pole_wersja", this);
    kod_wr_ = read_only("pole_kod_wr", this, 50);
    cr_ = read_only("p_cr", this, 130, true);
    wr_cur_ = read_only("p_wr", this, 50);
    cs_ = read_only("p_cs", this, 130, true);
    ws_ = read_only("p_ws", this, 50);
    fields->addWidget(new QLabel(QStringLiteral("Model"), this), 0, 0);
    fields->addWidget(model_, 0, 1);
    fields->addWidget(kod_md_, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("Cena dla dealera"), this), 0, 3);
    fields->addWidget(cr_, 0, 4);
    fields->addWidget(wr_cur_, 0, 5);
    fields->addWidget(new QLabel(QStringLiteral("Wersja"), this), 1, 0);
    fields->addWidget(wersja_, 1, 1);
    fields->addWidget(kod_wr_, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Cena dla klienta"), this), 1, 3);
    fields->addWidget(cs_, 1, 4);
    fields->addWidget(ws_, 1, 5);
    root->addLayout(fields);

    lab_wersje_ = new QLabel(this);
    lab_wersje_->setObjectName(QStringLiteral("lab_wersje"));
    root->addWidget(lab_wersje_);
    auto* versions = button_group("", "opc_wr", wr_, 4, this);
    versions->setFlat(true);
    root->addWidget(versions);

    auto* list_head = new QHBoxLayout;
    lab_opcje_ = new QLabel(this);
    lab_opcje_->setObjectName(QStringLiteral("lab_opcje"));
    list_head->addWidget(lab_opcje_);
    list_head->addStretch();
    list_head->addWidget(
        new QLabel(QStringLiteral("Podwójny click zaznacza / odznacza opcję "), this));
    root->addLayout(list_head);

    options_ = new options_model(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setModel(options_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setVisible(false);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The current row is framed, not painted over, so its colour (standard,
    // chosen or neither) stays visible.
    grid_->setItemDelegate(new framed_row_delegate(grid_));
    const int widths[] = {40, 45, 330, 90, 50, 90, 50, 90, 50};
    for (int c = 0; c < 9; ++c) grid_->setColumnWidth(c, widths[c]);
    root->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    suma_ = new QLabel(this);
    suma_->setObjectName(QStringLiteral("lab_suma"));
    QFont f = suma_->font();
    f.setBold(true);
    suma_->setFont(f);
    bottom->addWidget(suma_, 1);
    cancel_ = new QPushButton(QStringLiteral("Rezygnacja"), this);
    cancel_->setObjectName(QStringLiteral("Command1"));
    cancel_->setAutoDefault(false);
    bottom->addWidget(cancel_);
    root->addLayout(bottom);

    for (int n = 1; n <= make_count; ++n)
        connect(mr_[size_t(n - 1)], &QPushButton::clicked, this, [this, n] {
            cfg_->choose_make(n);
            show_all();
        });
    for (int m = 1; m <= model_count; ++m)
        connect(md_[size_t(m - 1)], &QPushButton::clicked, this, [this, m] {
            cfg_->choose_model(m);
            show_all();
        });
    for (int v = 1; v <= version_count; ++v)
        connect(wr_[size_t(v - 1)], &QPushButton::clicked, this, [this, v] {
            cfg_->choose_version(v);
            show_all();
        });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) mark(i.row());
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 760);
}

void get_cen_form::show_all() {
    paint(mr_, cfg_->makes(), cfg_->make());
    paint(md_, cfg_->models(), cfg_->model());
    paint(wr_, cfg_->versions(), cfg_->version());
    model_->setText(qs(cfg_->model_name()));
    kod_md_->setText(qs(cfg_->model_code()));
    wersja_->setText(qs(cfg_->version_name()));
    kod_wr_->setText(qs(cfg_->version_code()));
    cr_->setText(qs(price_text(cfg_->dealer_price())));
    wr_cur_->setText(qs(cfg_->dealer_currency()));
    cs_->setText(qs(price_text(cfg_->customer_price())));
    ws_->setText(qs(cfg_->customer_currency()));
    lab_wersje_->setText(qs(cfg_->versions_label()));
    lab_opcje_->setText(qs(cfg_->options_label()));
    options_->reset(&cfg_->options());
    if (!cfg_->options().empty()) grid_->setCurrentIndex(options_->index(0, 0));
    show_totals();
}

void get_cen_form::show_totals() {
    suma_->setText(qs(cfg_->totals_line()));
}

void get_cen_form::mark(int i) {
    if (i < 0 || !cfg_->toggle(size_t(i))) return;
    // The list stays on the row where it was.
    options_->row_changed(i);
    show_totals();
}

void get_cen(shell::context& ctx, QWidget* parent) {
    get_cen_form f(ctx, parent);
    f.exec();
}

}  // namespace orb::vehicles::ui
