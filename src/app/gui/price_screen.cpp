// The price-list screen's opener with its hooks.
#include "app/gui/price_screen.h"

#include "pricelist/ui/cen_zew.h"
#include "pricelist/ui/order_hooks.h"
#include "rates/ui/tab_nbp_form.h"
#include "shell/ui/w_cen.h"

namespace orb::gui {

orb::shell::screen_opener price_screen_opener(orb::shell::ui::shell_app& app) {
    namespace pl = orb::pricelist;
    pl::ui::cen_zew_hooks hooks;
    // "Koniec pracy": the screen has closed every table; the run ends at once.
    hooks.end_program = [&app] { app.end_now(); };
    hooks.tab_nbp = [](orb::shell::context& ctx, QWidget* parent) {
        orb::rates::ui::open_tab_nbp(ctx, parent);
    };
    return pl::ui::cen_zew_opener(pl::ui::with_order_forms(std::move(hooks)));
}

}  // namespace orb::gui
