// The login form ask_has ("Podaj login i hasło", modal, no minimise or
// maximise button): a 4-character login field and a 6-character password
// field, both turning typed letters into upper case, the password shown as
// "*", and the name label that follows the login field at every keystroke.
// Leaving the password field (Enter, Tab, a click elsewhere) closes the
// form, and so do Escape and the close button. The form only collects the
// two texts; ask_pas (login_form.h) decides who logs in.
#pragma once

#include <QDialog>

#include "shell/profile.h"

class QLabel;
class QLineEdit;

namespace orb::shell::ui {

class ask_has : public QDialog {
    Q_OBJECT
  public:
    ask_has(const customer_profile& profile, QWidget* parent);

    QString login_text() const;
    QString password_text() const;
    // Empties the password field once its text has been checked.
    void forget_password();

    QLineEdit* pole_login() const { return pole_login_; }
    QLineEdit* pole_haslo() const { return pole_haslo_; }
    QLabel* lab_nazwisko() const { return lab_nazwisko_; }

    void done(int r) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    const customer_profile& profile_;
    QLineEdit* pole_login_;
    QLineEdit* pole_haslo_;
    QLabel* lab_nazwisko_;
    bool closing_ = false;
};

// Makes a line edit turn typed letters into upper case (Polish letters
// included), keeping the cursor where it was.
void force_upper(QLineEdit* field);

}  // namespace orb::shell::ui
