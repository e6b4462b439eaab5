// close_work_areas: the work screen first, then the tables under it.
#include "shell/work_areas.h"

namespace orb::shell {

void close_work_areas(context& ctx) {
    if (ctx.close_work_screen) ctx.close_work_screen();
    ctx.areas.close_all();
}

}  // namespace orb::shell
