// The login form's widgets and how it closes.
#include "shell/ui/ask_has.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include "common/codepage.h"
#include "shell/login.h"
#include "shell/profile.h"
#include "shell/ui/maly_form.h"

namespace orb::shell::ui {

namespace {

// Accepts any text, turning its letters into upper case as they are typed.
class upper_validator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = qs(orb::upper(ss(input)));
        return Acceptable;
    }
};

}  // namespace

void force_upper(QLineEdit* field) {
    field->setValidator(new upper_validator(field));
}

ask_has::ask_has(const customer_profile& profile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      profile_(profile) {
    setWindowTitle(QStringLiteral("Podaj login i hasło"));
    setModal(true);
    centre_when_shown(this);

    pole_login_ = new QLineEdit(this);
    pole_login_->setObjectName(QStringLiteral("pole_login"));
    pole_login_->setMaxLength(login_code_width);
    force_upper(pole_login_);

    pole_haslo_ = new QLineEdit(this);
    pole_haslo_->setObjectName(QStringLiteral("pole_haslo"));
    pole_haslo_->setMaxLength(login_password_width);
    pole_haslo_->setEchoMode(QLineEdit::Password);
    pole_haslo_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    force_upper(pole_haslo_);
    pole_haslo_->installEventFilter(this);

    lab_nazwisko_ = new QLabel(QStringLiteral("Imię i nazwisko"), this);
    lab_nazwisko_->setObjectName(QStringLiteral("lab_nazwisko"));
    lab_nazwisko_->setMinimumWidth(fontMetrics().averageCharWidth() *
                                   (first_name_width + surname_width + 1));

    const int field_chars = login_password_width + 2;
    pole_login_->setFixedWidth(fontMetrics().averageCharWidth() * field_chars + 16);
    pole_haslo_->setFixedWidth(fontMetrics().averageCharWidth() * field_chars + 16);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Login"), this), 0, 0);
    grid->addWidget(pole_login_, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Hasło"), this), 1, 0);
    grid->addWidget(pole_haslo_, 1, 1, Qt::AlignLeft);
    grid->addWidget(lab_nazwisko_, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(pole_login_, &QLineEdit::textChanged, this, [this](const QString& text) {
        lab_nazwisko_->setText(qs(login_name_label(profile_, ss(text))));
    });
    // Enter in the login field goes on to the password.
    connect(pole_login_, &QLineEdit::returnPressed, this, [this] { pole_haslo_->setFocus(); });
    pole_login_->setFocus();
}

QString ask_has::login_text() const {
    return pole_login_->text();
}
QString ask_has::password_text() const {
    return pole_haslo_->text();
}
void ask_has::forget_password() {
    pole_haslo_->clear();
}

void ask_has::done(int r) {
    closing_ = true;
    QDialog::done(r);
}

bool ask_has::eventFilter(QObject* watched, QEvent* e) {
    if (watched == pole_haslo_ && !closing_) {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                accept();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // Another window taking over (a message box, the desktop) is not
            // leaving the field; Tab, Back-tab and a click elsewhere are.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && isVisible())
                accept();
        }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace orb::shell::ui
