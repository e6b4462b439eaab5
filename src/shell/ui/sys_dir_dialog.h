// The data folder selection form's widgets ("Parametry początkowe", modal,
// a small form). get_sys_dir (sys_dir_form.h) runs it. "Przeglądaj..." asks
// the folder picker, which starts at the field's folder; its choice
// replaces the field, an empty choice (the picker cancelled) empties it.
#pragma once

#include <functional>
#include <string>

#include "shell/ui/maly_form.h"

class QLineEdit;
class QPushButton;

namespace orb::shell::ui {

class sys_dir_dialog : public maly_form {
    Q_OBJECT
  public:
    // The field starts with proposed; read_only keeps it from being typed into.
    sys_dir_dialog(const std::string& proposed, bool read_only, QWidget* parent);

    std::string field() const;

    // The folder picker: the platform's by default; tests put their own.
    std::function<QString(QWidget* parent, const QString& start)> picker;

    QLineEdit* pole_folder() const { return pole_folder_; }
    QPushButton* bt_przegladaj() const { return bt_przegladaj_; }
    QPushButton* bt_gotowe() const { return bt_gotowe_; }
    QPushButton* bt_rezygnacja() const { return bt_rezygnacja_; }

  private:
    QLineEdit* pole_folder_;
    QPushButton* bt_przegladaj_;
    QPushButton* bt_gotowe_;
    QPushButton* bt_rezygnacja_;
};

}  // namespace orb::shell::ui
