// The order forms reached from the price-list screen.
#include "pricelist/ui/order_hooks.h"

#include "orders/ui/order_forms.h"
#include "orders/ui/send_zap_form.h"

namespace orb::pricelist::ui {

cen_zew_hooks with_order_forms(cen_zew_hooks hooks) {
    hooks.zam_dod = orders::ui::zam_dod;
    hooks.zam_akt = orders::ui::zam_akt;
    hooks.zam_arch = orders::ui::zam_arch;
    hooks.zam_show = orders::ui::zam_show;
    hooks.send_zap = [](shell::context& ctx, QWidget*, double indeks) {
        orders::ui::send_zap_form::open(ctx, indeks);
    };
    return hooks;
}

}  // namespace orb::pricelist::ui
