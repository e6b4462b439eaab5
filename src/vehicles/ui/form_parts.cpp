#include "vehicles/ui/form_parts.h"

#include <QIntValidator>

namespace orb::vehicles::ui {

QLineEdit* text_field(QWidget* parent, const char* name, int max_length) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    if (max_length > 0) f->setMaxLength(max_length);
    return f;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLabel* label(QWidget* parent, const char* text) {
    return new QLabel(QString::fromUtf8(text), parent);
}

QLineEdit* mileage_field(QWidget* parent, const char* name) {
    QLineEdit* f = text_field(parent, name, 8);
    f->setValidator(new QIntValidator(0, 99999999, f));
    f->setMaximumWidth(110);
    return f;
}

QPushButton* resend_button(QWidget* parent) {
    QPushButton* b = button(parent, "bt_ponownie", "Wyślij ponownie");
    b->setToolTip(QStringLiteral("Wysyła jeszcze raz zgłoszenie, którego nie przyjął serwer"));
    return b;
}

int add_caption_rows(QGridLayout* grid, QWidget* parent,
                     std::initializer_list<std::pair<const char*, QWidget*>> rows) {
    int row = 0;
    for (const auto& [text, w] : rows) {
        grid->addWidget(label(parent, text), row, 0);
        grid->addWidget(w, row, 1);
        ++row;
    }
    return row;
}

}  // namespace orb::vehicles::ui
