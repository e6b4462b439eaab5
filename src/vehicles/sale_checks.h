// The checks a vehicle release report passes before it is registered, in
// this order; the first that fails refuses the report with its message
// (shown by the caller under "Nic z tego...", 4 s) and names the field that
// takes the focus:
//   1. a marketing, e-mail marketing or follow-up consent undetermined
//      (the data-processing consent is not checked);
//   2. the VIN, trimmed and cut to 20 characters, not exactly 17 long;
//      then a VIN with anything but the letters A-Z and digits;
//   3. the VIN, padded to 20, already in the register BAZA_SPS;
//   4. invoice date or number empty;
//   5. release date empty;
//   6. first buyer line empty.
// A register that cannot be opened refuses with an empty text: open_dbc has
// reported it.
#pragma once

#include <string>

#include "shell/context.h"
#include "vehicles/sale_entry.h"

namespace orb::vehicles {

enum class sale_focus { none, vin, fakt_nr, wyd_dt, n1 };

struct sale_check {
    bool ok = true;
    std::string text;  // the refusal's message
    sale_focus focus = sale_focus::none;
};

inline constexpr const char* title_refused = "Nic z tego...";

// The VIN as registered: trimmed, upper case, cut to 20 characters.
std::string register_vin(const std::string& typed);

// True when the text holds only the letters A-Z and digits (what a VIN may
// hold; it also names the files the VIN's reports travel in).
bool letters_and_digits(const std::string& s);

sale_check check_sale(shell::context& ctx, const sale_entry& e);

}  // namespace orb::vehicles
