#include "vehicles/ui/get_brn.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "orders/temp_table.h"
#include "vehicles/brn_list.h"
#include "vehicles/ui/fields.h"
#include "vehicles/ui/text_rows_model.h"

namespace orb::vehicles::ui {

get_brn_form::get_brn_form(shell::context& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("get_brn"));
    setWindowTitle(QStringLiteral("Określ branżę klienta"));
    setModal(true);
    auto* root = new QVBoxLayout(this);
    model_ = new text_rows_model(
        {QStringLiteral("Kod"), QStringLiteral("Grupa"), QStringLiteral("Opis branży")}, this);
    QVector<QStringList> rows;
    if (store::table* brn = load_brn(ctx)) {
        for (brn->go_top(); !brn->eof(); brn->skip(1))
            rows.push_back({qs(orders::rtrim(brn->text("KOD"))),
                            qs(orders::rtrim(brn->text("GRUPA"))),
                            qs(orders::rtrim(brn->text("BRANZA")))});
        ctx.areas.close(brn_alias);
    }
    model_->set_rows(rows);
    grid_ = make_read_only_grid(model_, this);
    grid_->setColumnWidth(0, 60);
    grid_->setColumnWidth(1, 150);
    root->addWidget(grid_);
    if (!rows.isEmpty()) grid_->setCurrentIndex(model_->index(0, 0));

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Rezygnacja"), this);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    root->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { choose(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid()) return;
        grid_->setCurrentIndex(i);
        choose();
    });
    resize(520, 560);
}

void get_brn_form::choose() {
    const QModelIndex i = grid_->currentIndex();
    if (!i.isValid()) return;
    const std::string kod = ss(model_->rows()[i.row()].value(0));
    if (is_brn_heading(kod)) return;
    picked_ = kod;
    accept();
}

std::optional<std::string> get_brn(shell::context& ctx, QWidget* parent) {
    get_brn_form f(ctx, parent);
    f.exec();
    return f.picked();
}

}  // namespace orb::vehicles::ui
