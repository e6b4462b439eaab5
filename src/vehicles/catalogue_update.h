// The vehicle catalogue update of the vehicle screen's "Pobierz / Wyślij
// dane" (and of orb-tarif-cli vehicle-update): the supplier's vehicle stock
// and vehicle price catalogue fetched from the FTP folder glob_fol itself
// (not the customer's own folder) into the data folder's "import" folder
// and read in. Nothing is sent and nothing is deleted on the server.
//
// update_catalogue, in this order:
//  0. the data folder's transfer lock is taken (another copy's transfer:
//     "Transfer danych jest już wykonywany na innym stanowisku..." and
//     nothing runs);
//  1. akt_uday = today, saved with the akt_u group to AKT_UZUP.MEM;
//  2. the stock download step; when its file arrived, import_stock;
//  3. the local "*.sps" files in "import" are deleted;
//  4. the download steps of the makes, models and versions (fetch only);
//  5. the equipment download step; when its file arrived, import_catalogue;
//  6. "Zakończono transfer plików i aktualizację..." ("Gotowe...", 4 s),
//     whatever the steps achieved.
//
// A download step is the incoming-file driver (orders/incoming_file.h) on
// the kind (vehicle_incoming.h): the connection probe (its messages come
// from the FTP client; no "Połączenie dostępne..." notice is left); the
// scan of glob_fol with the mask (a failed listing is shown with its
// cause); nothing listed: the step ends silently; the local files of the
// mask are deleted; the first listed name's stem + ".xml" is fetched byte
// for byte into "import"; then "Import katalogu, czekaj..." stays while the
// step's import runs, or "Problem z importem katalogu, czekaj..." is shown
// for 2 s when the fetch failed. Each step stands alone.
#pragma once

#include <string>

#include "shell/context.h"
#include "vehicles/catalogue_import.h"
#include "vehicles/stock_import.h"
#include "vehicles/vehicle_incoming.h"

namespace orb::vehicles {

enum class download_outcome {
    no_connection,  // the probe failed (it said why)
    list_failed,    // the listing failed (shown with its cause)
    none_listed,    // nothing on the server for the mask
    fetch_failed,   // the file could not be fetched
    fetched,
};

struct download_report {
    download_outcome outcome = download_outcome::no_connection;
    std::string name;  // the local name fetched into "import" ("" before)
};

// One download step of the kind, its import included (vehicle_incoming.h).
download_report download_vehicle_file(shell::context& ctx, vehicle_incoming& kind);

struct update_report {
    bool refused = false;    // another copy's transfer held the data folder
    bool day_saved = false;  // AKT_UZUP.MEM was written
    download_report stock, makes, models, versions, equipment;
    stock_import_report stock_import;
    catalogue_import_report catalogue;
    // Every step reached the server and read what it fetched; an empty
    // server folder counts as nothing to do.
    bool ok() const;
};

update_report update_catalogue(shell::context& ctx, int lock_wait_ms = 5000);

}  // namespace orb::vehicles
