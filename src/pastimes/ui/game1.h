// The biorhythm pastime: opens the modal "Biorytmy" form (birth date, day
// looked at, the three curves around that day) and returns when the user
// closes it with "Powrót do pracy". Stores nothing.
#pragma once

#include <QWidget>

#include "common/clock.h"

namespace orb::pastimes::ui {

// Uses the machine's clock for "today".
void game1(QWidget* parent);
// The same with "today" taken from the given clock.
void game1(QWidget* parent, const orb::clock_source& clock);

}  // namespace orb::pastimes::ui
