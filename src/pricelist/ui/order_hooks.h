// The price-list screen's hooks into the order forms, as the desktop program
// wires them: the double-click opens zam_dod with the current row's values,
// "Bieżące zamówienie" opens zam_akt, "Archiwum zamówień" zam_arch, the
// right-click the substitutes viewer zam_show and "Wyślij zapytanie" the one
// query form (or moves the focus to it). The other hooks of the given set
// are kept as they are.
#pragma once

#include "pricelist/ui/cen_zew.h"

namespace orb::pricelist::ui {

cen_zew_hooks with_order_forms(cen_zew_hooks hooks);

}  // namespace orb::pricelist::ui
