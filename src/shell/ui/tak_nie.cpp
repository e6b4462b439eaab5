// The password prompt.
#include "shell/ui/tak_nie.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/command_access.h"

namespace orb::shell::ui {

tak_nie_form::tak_nie_form(const std::string& caption, const std::string& stored_hash,
                           QWidget* parent)
    : maly_form(parent), stored_hash_(stored_hash) {
    setWindowTitle(qs(caption));
    setModal(true);

    auto* text = new QLabel(QStringLiteral("Jeśli chcesz to zrobić to musisz wpisać poniżej (bez "
                                           "błędów) specjalne hasło..."),
                            this);
    text->setWordWrap(true);
    pole_haslo_ = new QLineEdit(this);
    pole_haslo_->setObjectName(QStringLiteral("pole_haslo"));
    pole_haslo_->setEchoMode(QLineEdit::Password);
    pole_haslo_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    pole_haslo_->setMaxLength(command_password_max);
    bt_gotowe_ = new QPushButton(QStringLiteral("Gotowe"), this);
    bt_gotowe_->setDefault(true);
    bt_rezygnacja_ = new QPushButton(QStringLiteral("Rezygnacja"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bt_gotowe_);
    buttons->addWidget(bt_rezygnacja_);
    auto* box = new QVBoxLayout(this);
    box->addWidget(text);
    box->addWidget(pole_haslo_);
    box->addLayout(buttons);
    setMinimumWidth(380);

    connect(bt_gotowe_, &QPushButton::clicked, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool ok = command_access_granted(stored_hash_, ss(pole_haslo_->text()));
        QApplication::restoreOverrideCursor();
        if (!ok) return;
        granted_ = true;
        pole_haslo_->clear();
        accept();
    });
    connect(bt_rezygnacja_, &QPushButton::clicked, this, &QDialog::reject);
    pole_haslo_->setFocus();
}

tak_nie_form::~tak_nie_form() {
    pole_haslo_->clear();
}

bool tak_nie(const std::string& caption, const std::string& stored_hash, QWidget* parent) {
    tak_nie_form prompt(caption, stored_hash, parent);
    prompt.exec();
    return prompt.granted();
}

}  // namespace orb::shell::ui
