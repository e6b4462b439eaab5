// The biorhythm form "Biorytmy": birth date, the day looked at, a legend of
// the three cycles, the drawing and "Powrót do pracy". Both dates start as
// today; typing in either redraws when bio_dates_ok holds, else the old
// drawing stays. A small modal form that stays on top.
#pragma once

#include <QDialog>
#include <QLineEdit>

#include "common/clock.h"
#include "pastimes/ui/bio_canvas.h"

namespace orb::pastimes::ui {

class games1 : public QDialog {
  public:
    games1(const clock_source& clock, QWidget* parent);

    QLineEdit* birth_field() const { return birth_; }
    QLineEdit* day_field() const { return day_; }
    bio_canvas* baza() const { return baza_; }

  protected:
    void showEvent(QShowEvent* e) override;  // centred on the screen, as small forms are

  private:
    void redraw_if_valid(QLineEdit* edited);

    const clock_source& clock_;
    QLineEdit* birth_;
    QLineEdit* day_;
    bio_canvas* baza_;
};

}  // namespace orb::pastimes::ui
