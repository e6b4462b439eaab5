// Registering a vehicle release: the checks (sale_checks.h), the record of
// the register BAZA_SPS (alias BSP), the report to the supplier
// (sale_report.h) and the messages the user sees.
//
// register_sale, in order: a refused report shows its message under
// "Nic z tego..." (4 s) and stores nothing; otherwise the record is appended
// whole in one write (texts cut to the register's widths, consents "T"/"N",
// "1"/"2", "L"/"K"/empty), so a refused append leaves no blank record
// behind; `registered` runs (the screen refreshes its list); the report is
// sent with the moment of now, and TIME_WYS takes that moment once the server
// has the file; a failed upload shows "Spróbuj ponownie..." under
// "Transfer nieudany..." (4 s) and the sale stays registered, unsent; last
// "Pojazd został zarejestrowany." under "Gotowe..." (4 s).
//
// resend_sale sends the report of a registered sale whose report has not
// reached the server, built from the register's record, under a new moment;
// a sale already sent is refused with its sending moment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "shell/context.h"
#include "store/value.h"
#include "vehicles/sale_checks.h"
#include "vehicles/sale_entry.h"

namespace orb::vehicles {

inline constexpr const char* title_done = "Gotowe...";

struct register_outcome {
    bool registered = false;
    bool sent = false;
    sale_focus focus = sale_focus::none;  // where a refusal puts the focus
};

register_outcome register_sale(shell::context& ctx, const sale_entry& e,
                               const std::function<void()>& registered = {});

// The record register_sale appends for the entry.
store::record register_record(const sale_entry& e);
// The entry a register record stands for (what a resend reports).
sale_entry entry_of_register(const store::record& r);

bool resend_sale(shell::context& ctx, int64_t recno);

// One line of the list "Zgłoszone pojazdy".
struct sale_row {
    int64_t recno = 0;
    std::string vin;
    std::string pojazd;  // make, model and version trimmed, joined by single blanks
    date_time wyd_dt;
    std::string fakt_nr;
    date_time fakt_dt;
    date_time time_wys;  // empty while the report has not reached the server
};

// Every visible record of the register in record order; the register's own
// order and position stay as they were. Empty when it cannot be opened.
std::vector<sale_row> registered_sales(shell::context& ctx);

}  // namespace orb::vehicles
