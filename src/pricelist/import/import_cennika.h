// "import cennika": loads the file a supplier delivered for list n into the
// list's table (lists 1..4), or the newest catalogue update into the basic
// list (list 0).
//
//   1. Asks "Czy rzeczywiście chcesz zaktualizować cennik?" ("Aktualizacja
//      cennika", Yes/No); anything but Yes writes nothing and gives false.
//   2. Shows the wait message "Import cennika, czekaj...".
//   3. List 0: runs read_uzup, then shows "Aktualizacja zakończona..."
//      ("Gotowe...", 4 s) whatever it reported (the result tells).
//   4. Lists 1..4: the file fun_pth(cen_srcN) + cen_plkN is read in the
//      format of the type letter cen_frmN and merged (import_merge.h) into
//      the list table, open shared under the alias CEN_ZEW; then
//      "Pozycji zaktualizowanych: " + the number of records written
//      ("Gotowe...", 4 s). A letter that is no format reads nothing and
//      reports 0.
//
// Failures: a staging table ("N": IMP_NISC, "S": IMP_SAAB, held exclusively
// for the import and left empty) or the list table that cannot be opened
// ends the import after clearing the wait message (the opening reported
// it); a source file that is missing or cannot be opened, in any format,
// shows "Nie mogę otworzyć pliku źródłowego..." ("Nic z tego...") and
// writes nothing; for "U" a file that is not a readable workbook goes to
// the error handler with "Plik XLS ma błędny format - nie można go
// wczytać...". Records written before a failure stay written. true when
// the import ran to its closing message; for list 0, when the update
// import read its update.
#pragma once

#include "shell/context.h"

namespace orb::pricelist {

bool import_cennika(shell::context& ctx, int list);

}  // namespace orb::pricelist
