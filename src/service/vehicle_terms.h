// Extending a vehicle's assistance (".ass", S_ASS) and blocking its warranty
// (".gwr", S_GWR): "Wyślij informację" of the two sections. Both run the same
// steps with their own texts:
//   1. the section's VIN: "Numer VIN musi mieć dokładnie 17 znaków..." (or
//      the letters-and-digits message), cursor to the VIN;
//   2. an empty date: "Określ nowy termin ważności assistance pojazdu..." /
//      "Określ termin blokady gwarancji pojazdu...", cursor to the date;
//      both under "Nic z tego..." (4 s), nothing stored;
//   3. the question under "Gotowe?" with Yes and No ("Potwierdzasz
//      przedłużenie Assistance dla pojazdu: " + VIN padded to 20 +
//      " do dnia: " + date / "Potwierdzasz zablokowanie gwarancji dla
//      pojazdu: " + VIN padded to 20 + " w dniu: " + date); anything but Yes
//      stops, nothing stored;
//   4. the vehicle's record of the sales register BAZA_SPS (found by the
//      whole VIN) takes the date as ASS_TERM / GWAR_TERM; a vehicle the
//      register lacks gains a record of VIN, make, model, version and the date;
//   5. the message is sent with the moment of now; a failed upload shows
//      "Spróbuj ponownie..." under "Transfer nieudany..." (4 s) and nothing
//      more, the register keeping the new date: the section's fields stay
//      as they were and pressing the button again sends it again;
//   6. "Informacja została wysłana" under "Gotowe..." (4 s) once the server
//      has the file.
#pragma once

#include <string>

#include "common/clock.h"
#include "service/service_checks.h"
#include "service/service_message.h"
#include "shell/context.h"

namespace orb::service {

// What the section sends: its own VIN, the shared vehicle fields and its date
// (and, for a block, the reason from "Przyczyna blokady").
struct term_entry {
    std::string vin, marka, model, wersja;
    date_time date;
    std::string powod;
};

// The ".ass" file: S_ASS (vin C20, marka C20, model C40, wersja C40,
// ass_term D); the ".gwr" file: S_GWR (the same with gwar_term D, then
// powod C100).
const orders::outgoing_kind& assistance_file();
const orders::outgoing_kind& block_file();

service_message assistance_message(const term_entry& e);
service_message block_message(const term_entry& e);

service_outcome send_assistance(shell::context& ctx, const term_entry& e);
service_outcome send_block(shell::context& ctx, const term_entry& e);

}  // namespace orb::service
