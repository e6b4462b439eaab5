#include "pastimes/ui/date_field.h"

#include <QPalette>

#include "common/dates.h"

namespace orb::pastimes::ui {

QLineEdit* make_date_field(const char* name, const date_time& value, QWidget* parent) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setInputMask("9999.99.99");
    f->setText(QString::fromStdString(dtoc(value)));
    f->setFixedWidth(f->fontMetrics().horizontalAdvance("0000.00.00") + 20);
    return f;
}

void mark_date(QLineEdit* field, bool accepted) {
    QPalette p = field->palette();
    p.setColor(QPalette::Text, accepted ? Qt::black : Qt::red);
    field->setPalette(p);
    field->setToolTip(accepted ? QString()
                               : QString::fromUtf8("Ta data nie zostanie przyjęta: popraw ją"));
}

bool date_marked_refused(const QLineEdit* field) {
    return field->palette().color(QPalette::Text) == QColor(Qt::red);
}

std::optional<date_time> field_date(const QLineEdit* field) {
    const std::string text = field->text().toStdString();
    auto d = ctod(text);
    if (!d || d->empty()) return std::nullopt;
    return d;
}

}  // namespace orb::pastimes::ui
