// The affinity pastime: opens the modal "Powinowactwa" form (two birth dates,
// one agreement bar per biorhythm cycle) and returns when the user closes it
// with "Powrót do pracy". Stores nothing.
#pragma once

#include <QWidget>

#include "common/clock.h"

namespace orb::pastimes::ui {

// Uses the machine's clock for "today".
void game2(QWidget* parent);
// The same with "today" taken from the given clock.
void game2(QWidget* parent, const orb::clock_source& clock);

}  // namespace orb::pastimes::ui
