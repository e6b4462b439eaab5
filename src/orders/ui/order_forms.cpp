// The entry points of the order forms.
#include "orders/ui/order_forms.h"

#include "orders/ui/zam_akt_form.h"
#include "orders/ui/zam_arch_form.h"
#include "orders/ui/zam_dod_form.h"
#include "orders/ui/zam_show_form.h"

namespace orb::orders::ui {

void zam_dod(shell::context& ctx, QWidget* parent, const std::string& type_letter,
             const new_line& item) {
    zam_dod_form form(ctx, type_letter, item, parent);
    form.exec();
}

void zam_akt(shell::context& ctx, QWidget* parent, const std::string& type_letter,
             double supplier) {
    zam_akt_form form(ctx, type_letter, supplier, parent);
    form.exec();
}

void zam_arch(shell::context& ctx, QWidget* parent) {
    zam_arch_form form(ctx, parent);
    form.exec();
}

void zam_show(shell::context& ctx, QWidget* parent, const std::string& kod_prod) {
    zam_show_form form(ctx, kod_prod, parent);
    form.exec();
}

}  // namespace orb::orders::ui
