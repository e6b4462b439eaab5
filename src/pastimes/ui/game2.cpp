#include "pastimes/ui/game2.h"

#include "pastimes/ui/games2.h"

namespace orb::pastimes::ui {

void game2(QWidget* parent, const orb::clock_source& clock) {
    games2 form(clock, parent);
    form.exec();
}

void game2(QWidget* parent) {
    const auto clock = make_system_clock();
    game2(parent, *clock);
}

}  // namespace orb::pastimes::ui
