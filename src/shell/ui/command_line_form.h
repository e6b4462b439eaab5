// The command-line window's widgets ("Wiersz poleceń", modal, no minimise
// button): the command field with the history as its drop-down list, the
// log, "Wykonaj" and "Koniec". Each "Wykonaj" (or Enter in the field) runs
// the field's line through orb::shell::command_line; the window closes
// itself when the error handler has ended the program. com_line
// (command_line_window.h) asks the password and closes the tables around it.
#pragma once

#include <QDialog>

#include "shell/command_line.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace orb::shell::ui {

class command_line_form : public QDialog {
    Q_OBJECT
  public:
    command_line_form(orb::shell::context& ctx, QWidget* parent);

    // "Wykonaj".
    void wykonaj();

    QComboBox* pole_polecenie() const { return pole_polecenie_; }
    QPlainTextEdit* pole_log() const { return pole_log_; }
    QPushButton* bt_wykonaj() const { return bt_wykonaj_; }
    QPushButton* bt_koniec() const { return bt_koniec_; }
    const orb::shell::command_line& engine() const { return engine_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    orb::shell::context& ctx_;
    orb::shell::command_line engine_;
    QComboBox* pole_polecenie_;
    QPlainTextEdit* pole_log_;
    QPushButton* bt_wykonaj_;
    QPushButton* bt_koniec_;
    size_t shown_ = 0;  // how much of the engine's log the widget shows
};

}  // namespace orb::shell::ui
