#include "vehicles/sale_checks.h"

#include "common/codepage.h"
#include "vehicles/sale_fields.h"
#include "vehicles/vehicle_tables.h"

namespace orb::vehicles {

namespace {

sale_check refuse(std::string text, sale_focus focus = sale_focus::none) {
    return sale_check{false, std::move(text), focus};
}

}  // namespace

bool letters_and_digits(const std::string& s) {
    for (unsigned char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::string register_vin(const std::string& typed) {
    return utf8_left(upper(alltrim(typed)), vin_width);
}

sale_check check_sale(shell::context& ctx, const sale_entry& e) {
    if (e.zgoda_b == consent::undetermined || e.zgoda_e == consent::undetermined ||
        e.zgoda_f == consent::undetermined)
        return refuse("Musisz określić status zgody na przetwarzanie i marketing...");
    const std::string vin = register_vin(e.vin);
    if (utf8_length(vin) != 17)
        return refuse("Numer VIN musi mieć dokładnie 17 znaków...", sale_focus::vin);
    if (!letters_and_digits(vin))
        return refuse("Numer VIN może zawierać tylko litery i cyfry...", sale_focus::vin);

    store::table* bsp = register_table(ctx);
    if (!bsp) return refuse("");
    const std::string padded = utf8_pad(vin, vin_width);
    const int order = bsp->order();
    const int64_t at = bsp->recno();
    const bool found = bsp->set_order(1) && bsp->seek(padded);
    bsp->set_order(order);
    if (at > 0) bsp->go(at);
    if (found) return refuse("Pojazd o numerze " + padded + " został już kiedyś zarejestrowany.");

    if (e.fakt_dt.empty() || alltrim(e.fakt_nr).empty())
        return refuse("Określ datę i numer faktury...", sale_focus::fakt_nr);
    if (e.wyd_dt.empty()) return refuse("Określ datę wydania pojazdu...", sale_focus::wyd_dt);
    if (alltrim(e.n[0]).empty()) return refuse("Określ dane nabywcy...", sale_focus::n1);
    return {};
}

}  // namespace orb::vehicles
