// The program information window's widgets (info_prg, info_form.h): a
// small form without title bar that closes by itself after its time-out
// (10 seconds) when nothing is pressed. "Wystarczy, wróć do programu"
// closes it; "zmień" changes the data folder and ends the program.
#pragma once

#include <string>

#include "shell/context.h"
#include "shell/ui/maly_form.h"

class QPushButton;
class QTimer;

namespace orb::shell::ui {

inline constexpr int info_timeout_ms = 10000;

class info_window : public maly_form {
    Q_OBJECT
  public:
    info_window(orb::shell::context& ctx, const std::string& title, QWidget* parent,
                int timeout_ms = info_timeout_ms);

    // "zmień".
    void zmien();
    // True once "zmień" was pressed: the program is to end.
    bool ends_program() const { return ends_program_; }

    QTimer* close_timer() const { return timer_; }
    QPushButton* bt_wroc() const { return bt_wroc_; }
    QPushButton* bt_zmien() const { return bt_zmien_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    orb::shell::context& ctx_;
    QTimer* timer_;
    QPushButton* bt_wroc_;
    QPushButton* bt_zmien_;
    bool ends_program_ = false;
};

// The three contact lines of the "AUTOR" block.
extern const char* const author_lines[3];

}  // namespace orb::shell::ui
