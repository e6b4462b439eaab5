// The affinity form "Powinowactwa": two birth dates (preset to today - 10
// and today - 20 days), per cycle a caption with the agreement, a bar of up
// to 936 pixels and an explanatory caption, and "Powrót do pracy". Typing in
// either date recomputes when neither lies after today. A small modal form
// that stays on top.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <array>

#include "common/clock.h"

namespace orb::pastimes::ui {

class games2 : public QDialog {
  public:
    games2(const clock_source& clock, QWidget* parent);

    QLineEdit* first_field() const { return first_; }
    QLineEdit* second_field() const { return second_; }
    // Physical, psychical, intellectual.
    QLabel* caption(int cycle) const { return captions_[static_cast<size_t>(cycle)]; }
    QFrame* bar(int cycle) const { return bars_[static_cast<size_t>(cycle)]; }

  protected:
    void showEvent(QShowEvent* e) override;  // centred on the screen, as small forms are

  private:
    void recompute_if_valid(QLineEdit* edited);
    void show_result(const date_time& b1, const date_time& b2);

    const clock_source& clock_;
    QLineEdit* first_;
    QLineEdit* second_;
    std::array<QLabel*, 3> captions_{};
    std::array<QFrame*, 3> bars_{};
};

}  // namespace orb::pastimes::ui
