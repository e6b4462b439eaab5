#include "vehicles/ui/list_car.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "store/tsv.h"
#include "vehicles/car_list.h"
#include "vehicles/ui/fields.h"
#include "vehicles/ui/text_rows_model.h"

namespace orb::vehicles::ui {

list_car_form::list_car_form(shell::context& ctx, char kind, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx), kind_(kind) {
    setObjectName(QStringLiteral("list_car"));
    setWindowTitle(QStringLiteral("Lista pojazdów"));
    auto* root = new QVBoxLayout(this);
    model_ = new text_rows_model({}, this);
    grid_ = make_read_only_grid(model_, this);
    root->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    koniec_ = new QPushButton(QStringLiteral("Koniec pracy"), this);
    koniec_->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(koniec_);
    root->addLayout(buttons);
    connect(koniec_, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 480);
    rebuild();
}

void list_car_form::set_kind(char kind) {
    kind_ = kind;
    rebuild();
}

void list_car_form::rebuild() {
    const auto list = list_cars(ctx_, kind_);
    QStringList headings;
    QVector<QStringList> rows;
    if (list) {
        for (const auto& f : list->fields) headings << qs(f.name);
        for (const auto& r : list->rows) {
            QStringList cells;
            for (size_t i = 0; i < r.values.size() && i < list->fields.size(); ++i)
                cells << qs(store::tsv_format(list->fields[i], r.values[i]));
            rows.push_back(cells);
        }
    }
    model_->set_headings(headings);
    model_->set_rows(rows);
}

bool list_car_form::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) rebuild();
    return QWidget::event(e);
}

void list_car_form::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace orb::vehicles::ui
