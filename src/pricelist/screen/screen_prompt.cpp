// The update prompt of the price-list screen.
#include "pricelist/screen/screen_prompt.h"

namespace orb::pricelist {

bool update_prompt_due(const shell::context& ctx, bool shown) {
    if (shown) return false;
    const date_time last = ctx.settings.date("akt_uday");
    if (!ctx.clock || last.empty()) return true;
    const date_time now = ctx.clock->now();
    return !(last.year == now.year && last.month == now.month && last.day == now.day);
}

bool ask_update(shell::context& ctx, bool& shown) {
    if (!update_prompt_due(ctx, shown)) return false;
    shown = true;
    if (!ctx.note) return false;
    return ctx.note->message(update_prompt_title, update_prompt_text, msg_icon::question,
                             msg_buttons::yes_no, 0) == msg_answer::yes;
}

}  // namespace orb::pricelist
