// One vehicle release report as the dealer fills it in on the vehicle screen
// (or a dealer's management system hands it to the command line): the typed
// texts as they stand, the dates, the three-state consents and the options.
// Nothing here is checked or cut; registration does that.
#pragma once

#include <array>
#include <string>

#include "common/clock.h"

namespace orb::vehicles {

// A consent box: checked, unchecked or not yet determined.
enum class consent { unchecked = 0, checked = 1, undetermined = -1 };

// The financing option group: no choice, own funds, leasing, credit.
enum class financing { none = 0, own_funds = 1, leasing = 2, credit = 3 };

struct sale_entry {
    std::string vin;
    std::string marka, model, wersja, nr_rej;
    std::string fakt_nr;
    date_time fakt_dt, wyd_dt;
    double przebieg = 0;
    std::array<std::string, 4> n;  // buyer lines
    std::string n_nip;
    std::array<std::string, 4> u;  // user lines
    std::string u_nip, u_email, u_telef;
    consent zgoda_a = consent::checked;
    consent zgoda_b = consent::undetermined;
    consent zgoda_e = consent::undetermined;
    consent zgoda_f = consent::undetermined;
    int assist_typ = 1;  // 1 one year, 2 two years
    bool assist_un = false;
    date_time ass_term;
    int gwar_typ = 1;  // 1 standard, 2 standard plus 50 thousand km
    date_time gwar_term;
    financing finans = financing::none;
    std::string branza;  // line-of-business code, up to 5 characters
    int zrodlo = 0;      // customer-source code, 0 = none
};

}  // namespace orb::vehicles
