// Reporting an inspection done ("Wyślij zgłoszenie"): the checks, the record
// of the inspection register BAZA_SRV (alias BSR), the ".pgl" message S_PGL
// and what the user sees.
//
// report_inspection, in order: a VIN that is not 17 characters long refuses
// with "Numer VIN musi mieć 17 znaków..." (one of other characters than
// letters and digits with its own message), an empty job order number or
// date with "Określ datę i numer zlecenia..." (cursor to the order number),
// each under "Nic z tego..." (4 s), storing nothing; otherwise the register
// record is appended whole in one write and `registered` runs (the screen
// refreshes its grid); the ".pgl" file is sent with the moment of now and
// TIME_WYS takes that moment once the server has it; a failed upload shows
// "Spróbuj ponownie..." under "Transfer nieudany..." (4 s) and the record
// stays, unsent; then `closing` runs (the screen closes) and last
// "Przegląd został zarejestrowany." under "Gotowe..." (4 s). The same
// vehicle reported twice is two records and two files.
//
// resend_inspection sends the ".pgl" of a registered inspection that has not
// reached the server, built from its register record, under a new moment; an
// inspection already sent is refused with its sending moment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "service/service_checks.h"
#include "service/service_message.h"
#include "shell/context.h"
#include "store/value.h"

namespace orb::service {

enum class inspection_kind { okresowy, blacharsko };

// The type as the register and the message carry it: "Okresowy" or
// "Blacharsko-Lakierniczy".
std::string inspection_type_text(inspection_kind k);

struct inspection_entry {
    std::string vin, nr_rej_pl, marka, model, wersja, zlec_nr;
    date_time zlec_dt;
    double przebieg = 0;
    inspection_kind typ = inspection_kind::okresowy;
};

// The checks alone: a refusal's text and focus; ok when text is empty.
struct inspection_check {
    std::string text;
    service_focus focus = service_focus::none;
};
inspection_check check_inspection(const inspection_entry& e);

// The ".pgl" file: S_PGL (vin C20, nr_rej_pl C20, marka C20, model C40,
// wersja C40, zlec_nr C20, zlec_dt D, przebieg N8, typ_przeg C100).
const orders::outgoing_kind& inspection_file();

store::record inspection_record(const inspection_entry& e);
service_message inspection_message(const inspection_entry& e);

service_outcome report_inspection(shell::context& ctx, const inspection_entry& e,
                                  const std::function<void()>& registered = {},
                                  const std::function<void()>& closing = {});

bool resend_inspection(shell::context& ctx, int64_t recno);

// One line of the grid "Zgłoszone przeglądy".
struct inspection_row {
    int64_t recno = 0;
    std::string vin;
    std::string pojazd;  // make, model and version trimmed, joined by single blanks
    double przebieg = 0;
    std::string zlec_nr;
    date_time zlec_dt;
    date_time time_wys;  // empty while the report has not reached the server
};

// Every visible record of the register in record order; the register's own
// order and position stay as they were. Empty when it cannot be opened.
std::vector<inspection_row> registered_inspections(shell::context& ctx);

}  // namespace orb::service
