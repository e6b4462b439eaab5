// The stock import: the newest vehicle stock file in the data folder's
// "import" folder read into POJAZDY.
//
//  1. the names matching "??????????????_CARS.*" (any case) are listed;
//     none: "Brak plików z uzupełnieniem katalogu..." ("Nic z tego...",
//     4 s). The name that sorts last is taken; without the file of its stem
//     and the extension ".XML" (any case) the same text under "Wykonaj
//     transfer ponownie..." (4 s);
//  2. POJAZDY is replaced whole in one transaction (table_replace.h), each
//     record of the file a vehicle with its fields matched by name
//     (catalogue_files.h); when another copy has it open it stays as it was;
//  3. a file that cannot be read stops with a message naming the file and
//     the record, and POJAZDY stays as it was.
// POJAZDY is open shared under PJK afterwards in every case.
#pragma once

#include <cstdint>
#include <string>

#include "shell/context.h"
#include "vehicles/catalogue_import.h"

namespace orb::vehicles {

struct stock_import_report {
    step_outcome outcome = step_outcome::not_run;
    std::string file;  // the file read ("" when none)
    int64_t vehicles = 0;
};

stock_import_report import_stock(shell::context& ctx);

}  // namespace orb::vehicles
