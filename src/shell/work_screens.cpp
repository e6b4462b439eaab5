// The registry of work-screen openers and the one open work screen.
#include "shell/work_screens.h"

namespace orb::shell {

void work_screens::set_opener(char tpc, screen_opener open) {
    openers_[tpc] = std::move(open);
}

bool work_screens::has_opener(char tpc) const {
    auto it = openers_.find(tpc);
    return it != openers_.end() && it->second;
}

bool work_screens::is_open() const {
    return cen_obj_ && cen_obj_->is_open && cen_obj_->is_open();
}

bool work_screens::focus_open() const {
    if (!is_open()) return false;
    if (cen_obj_->focus_close) cen_obj_->focus_close();
    return true;
}

void work_screens::close_open() {
    if (is_open() && cen_obj_->close) cen_obj_->close();
    if (!is_open()) cen_obj_.reset();
}

bool work_screens::open(context& ctx, char tpc) {
    if (is_open()) return false;
    cen_obj_.reset();
    if (!has_opener(tpc)) return false;
    cen_obj_ = openers_[tpc](ctx);
    return is_open();
}

}  // namespace orb::shell
