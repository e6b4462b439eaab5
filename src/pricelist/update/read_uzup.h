// The update import: the newest catalogue update in the data folder's
// "import" folder read into the basic list CENY_XX.
//
// read_uzup takes the last name (in sorted order, so the newest stamp) of
// the files matching "??????????????_INFO.*", needs both the stem's ".DBF"
// table and ".DRL" companion (letters in any case), and copies the fields
// the companion names (one a line) from every update record into the basic
// list item with the same indeks (tag 3), adding an item for a new indeks.
// Records with indeks 0 or a blank kod_prod are skipped; every written item
// gets cena = its cenas. Writes go in batches of committed transactions, so
// what was written before a failure stays written; nothing is ever undone.
//
// Messages (title, text; 4 s):
//   no update files           "Nic z tego..." / "Brak plików z uzupełnieniem katalogu..."
//   table or companion absent "Wykonaj transfer ponownie..." /
//     (or the companion unreadable)  "Brak wszystkich plików z uzupełnieniem katalogu..."
//   update table unreadable   "Nic z tego..." / "Błąd otwarcia pliku źródłowego...",
//                             and the pair is set aside (orders/bad_files.h)
// A record the reader cannot read part-way through the table sets the pair
// aside too, naming the file (what was read before stays written): a bad
// file from the supplier is not damage to the program's tables.
//
// When the whole table has been read, akt_uzup takes the update's stamp
// (the first 14 characters of its stem) and the akt_u group is saved to
// AKT_UZUP.MEM. true only then.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "formats/dbf.h"
#include "shell/context.h"
#include "store/table.h"

namespace orb::pricelist {

bool read_uzup(orb::shell::context& ctx);

// The field names of an update companion: every non-blank line, trimmed and
// upper-cased. Lines end with CR LF (a bare LF is taken too). A companion
// that is not text (a NUL byte, a line longer than 50 characters) fails.
result<std::vector<std::string>> parse_companion(std::string_view bytes);

struct update_counts {
    int64_t read = 0;     // records read from the update table
    int64_t updated = 0;  // items of the basic list found (rewritten unless equal)
    int64_t added = 0;    // items added
    int64_t skipped = 0;  // indeks 0, a blank kod_prod, deleted, or a value that does not fit
    bool engine_failed = false;  // the table engine refused a write (and reported it)
};

// Merges the records of an open update table into the basic list table
// ceny (a CENY_XX structure with its tag on str(indeks,8)), copying the
// named fields that both tables have (an item whose values are already the
// update's is not rewritten). Commits every batch records. A record with a
// value that does not fit its field is left out (the first such value is
// reported to the database's error sink). Fails when the update lacks
// INDEKS or KOD_PROD, when a record cannot be read, or when the engine
// refuses a write; the records before stay written, counts tells how far
// it went.
status merge_update(store::table& ceny, formats::dbf_reader& update,
                    const std::vector<std::string>& fields, update_counts& counts,
                    int batch = 20000);

}  // namespace orb::pricelist
