#include "vehicles/ui/get_src.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "vehicles/ui/fields.h"
#include "vehicles/ui/text_rows_model.h"

namespace orb::vehicles::ui {

get_src_form::get_src_form(shell::context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("get_src"));
    setWindowTitle(QStringLiteral("Źródła pozyskania klienta"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    model_ = new text_rows_model({QStringLiteral("Kod"), QStringLiteral("Opis")}, this);
    grid_ = make_read_only_grid(model_, this);
    grid_->setColumnWidth(0, 50);
    root->addWidget(grid_);

    auto* fields = new QGridLayout;
    kod_ = new QLineEdit(this);
    kod_->setObjectName(QStringLiteral("pole_kod"));
    kod_->setMaxLength(2);
    kod_->setValidator(new QIntValidator(0, 99, kod_));
    kod_->setMaximumWidth(50);
    opis_ = new QLineEdit(this);
    opis_->setObjectName(QStringLiteral("pole_opis"));
    opis_->setMaxLength(60);
    fields->addWidget(new QLabel(QStringLiteral("Kod"), this), 0, 0);
    fields->addWidget(kod_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Opis"), this), 1, 0);
    fields->addWidget(opis_, 1, 1);
    root->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    new_ = new QPushButton(QStringLiteral("Nowe źródło"), this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Rezygnacja"), this);
    for (QPushButton* b : {new_, ok_, cancel_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(new_, &QPushButton::clicked, this, [this] { new_or_save(); });
    connect(ok_, &QPushButton::clicked, this, [this] { choose(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        grid_->setCurrentIndex(i);
        choose();
    });
    connect(grid_, &QTableView::clicked, this, [this] { show_current(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { show_current(); });
    refresh(0);
    resize(420, 380);
}

void get_src_form::refresh(int select_code) {
    rows_ = list_sources(ctx_).value_or(std::vector<source_row>{});
    QVector<QStringList> shown;
    int at = rows_.empty() ? -1 : 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
        shown.push_back({QString::number(rows_[i].kod), qs(rows_[i].opis)});
        if (rows_[i].kod == select_code) at = int(i);
    }
    model_->set_rows(shown);
    if (at >= 0) grid_->setCurrentIndex(model_->index(at, 0));
    show_current();
}

void get_src_form::show_current() {
    if (editing_) {
        // Moving in the list ends an edit that was not saved.
        editing_ = false;
        new_->setText(QStringLiteral("Nowe źródło"));
    }
    const QModelIndex i = grid_->currentIndex();
    const bool has = i.isValid() && i.row() < int(rows_.size());
    kod_->setText(has ? QString::number(rows_[i.row()].kod) : QString());
    opis_->setText(has ? qs(rows_[i.row()].opis) : QString());
    kod_->setReadOnly(true);
    opis_->setReadOnly(true);
}

void get_src_form::choose() {
    const QModelIndex i = grid_->currentIndex();
    picked_ = i.isValid() && i.row() < int(rows_.size()) ? rows_[i.row()].kod : 0;
    accept();
}

void get_src_form::new_or_save() {
    if (!editing_) {
        kod_->setText(QString::number(proposed_source_code(rows_)));
        opis_->clear();
        kod_->setReadOnly(false);
        opis_->setReadOnly(false);
        new_->setText(QStringLiteral("zapisz"));
        editing_ = true;
        opis_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int kod = kod_->text().trimmed().toInt();
    editing_ = false;
    new_->setText(QStringLiteral("Nowe źródło"));
    save_source(ctx_, kod, ss(opis_->text()));
    refresh(kod);
}

std::optional<int> get_src(shell::context& ctx, QWidget* parent) {
    get_src_form f(ctx, parent);
    f.exec();
    return f.picked();
}

}  // namespace orb::vehicles::ui
