#include "pastimes/ui/game1.h"

#include "pastimes/ui/games1.h"

namespace orb::pastimes::ui {

void game1(QWidget* parent, const orb::clock_source& clock) {
    games1 form(clock, parent);
    form.exec();
}

void game1(QWidget* parent) {
    const auto clock = make_system_clock();
    game1(parent, *clock);
}

}  // namespace orb::pastimes::ui
