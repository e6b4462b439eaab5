// A register of the reports sent to the supplier (the vehicle releases of
// BAZA_SPS, the service's inspections of BAZA_SRV): each record is one
// report, and TIME_WYS holds the moment the server had its file. A register
// kept before that column has none; its reports count as not sent and no
// stamp is written.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "common/clock.h"
#include "shell/context.h"
#include "store/table.h"

namespace orb::vehicles::report_register {

inline constexpr const char* sent_field = "TIME_WYS";

// Opens the register (or finds it open); nullptr once the engine has said why.
using opener = store::table* (*)(shell::context&);
// Sends a report under the moment given; true once the server has the file.
using sender = std::function<bool(const date_time& moment)>;

// When the current record's report reached the server; empty while it has
// not, or where the register keeps no such moment.
date_time sent_at(const store::table& t);

// Sends under the moment of now and stamps record recno with that moment
// (the register opened again: the upload may have closed it). A failed
// upload shows "Spróbuj ponownie..." under "Transfer nieudany..." (4 s) and
// the record stays unsent. True when sent.
bool send_and_stamp(shell::context& ctx, opener open, int64_t recno, const sender& send);

// The register on record recno when that is a visible record whose report
// has not been sent; otherwise nullptr after "Nie znaleziono wskazanego
// zgłoszenia..." or "Zgłoszenie było już raz wysłane (moment)..." under
// "Nic z tego..." (4 s).
store::table* unsent(shell::context& ctx, opener open, int64_t recno);

// Runs each on every record of t in record order, then puts t's own order
// and position back.
void in_record_order(store::table& t, const std::function<void()>& each);

// The parts that are not empty, joined by single blanks (the lists' column
// "Pojazd": make, model and version).
std::string joined(std::initializer_list<std::string> parts);

}  // namespace orb::vehicles::report_register
