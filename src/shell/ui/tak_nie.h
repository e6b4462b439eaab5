// The password prompt tak_nie: modal, always on top, with the caller's
// caption, the request text, a password field that shows "*" for every
// character, and "Gotowe" / "Rezygnacja". "Gotowe" closes the prompt only
// when the typed text grants access (command_access.h); otherwise nothing
// happens, with no message and no limit on attempts. "Rezygnacja", Escape
// and the close button close it without access.
#pragma once

#include <string>

#include "shell/ui/maly_form.h"

class QLineEdit;
class QPushButton;

namespace orb::shell::ui {

class tak_nie_form : public maly_form {
    Q_OBJECT
  public:
    tak_nie_form(const std::string& caption, const std::string& stored_hash, QWidget* parent);
    ~tak_nie_form() override;

    bool granted() const { return granted_; }
    QLineEdit* pole_haslo() const { return pole_haslo_; }
    QPushButton* bt_gotowe() const { return bt_gotowe_; }
    QPushButton* bt_rezygnacja() const { return bt_rezygnacja_; }

  private:
    std::string stored_hash_;
    QLineEdit* pole_haslo_;
    QPushButton* bt_gotowe_;
    QPushButton* bt_rezygnacja_;
    bool granted_ = false;
};

// Shows the prompt against stored_hash and waits; true when access was
// granted (the glob_tak of the command line).
bool tak_nie(const std::string& caption, const std::string& stored_hash, QWidget* parent);

}  // namespace orb::shell::ui
