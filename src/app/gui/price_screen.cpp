// The price-list screen's opener with its hooks.
#include "app/gui/price_screen.h"

#include "orders/ui/order_forms.h"
#include "orders/ui/send_zap_form.h"
#include "pricelist/ui/cen_zew.h"
#include "shell/ui/w_cen.h"

namespace orb::gui {

orb::shell::screen_opener price_screen_opener(orb::shell::shell_app& app) {
    namespace pl = orb::pricelist;
    pl::ui::cen_zew_hooks hooks;
    // "Koniec pracy": the screen has closed every table; the run ends at once.
    hooks.end_program = [&app] { app.end_now(); };
    hooks.zam_dod = [](orb::shell::context& ctx, QWidget* parent, const pl::zam_dod_args& a) {
        orb::orders::ui::item_args item;
        item.type_letter = a.type_letter;
        item.recno = a.recno;
        item.indeks = a.indeks;
        item.kod_prod = a.kod_prod;
        item.nazwa = a.nazwa;
        item.jedn_miary = a.jedn_miary;
        item.net = a.net;
        item.vat = a.vat;
        item.gross = a.gross;
        orb::orders::ui::zam_dod(ctx, parent, item);
    };
    hooks.zam_akt = orb::orders::ui::zam_akt;
    hooks.zam_arch = orb::orders::ui::zam_arch;
    hooks.zam_show = orb::orders::ui::zam_show;
    // "Wyślij zapytanie": the one query form (send_obj), or the focus to it.
    hooks.send_zap = [](orb::shell::context& ctx, QWidget*, double indeks) {
        orb::orders::ui::send_zap_form::open(ctx, indeks);
    };
    return pl::ui::cen_zew_opener(std::move(hooks));
}

}  // namespace orb::gui
