// The catalogue import: the four files of the newest vehicle catalogue
// delivery in the data folder's "import" folder read into the makes, the
// models MODELE, the versions WERSJE and the equipment WYPOSAZ.
//
//  1. the names of 14 characters, "_", three characters and ".xml" are
//     listed (any case); unless there are exactly four: "Brak plików z
//     uzupełnieniem katalogu..." ("Nic z tego...", 4 s) and nothing is read;
//  2. the stamp is the first 14 characters of the name that sorts last;
//  3. makes: stamp + "_mar.xml"; each make record (in file order) sets the
//     next of the entries ces_k_n / ces_m_n (n = 1 .. 7), the entries after
//     the file's last make keep their values, and the ces_ group is saved
//     to CES.MEM;
//  4. .. 6. models (_mod), versions (_wer), equipment (_wyp): each table is
//     replaced whole in one transaction (table_replace.h); a table another
//     copy has open keeps its records and the import goes on.
// A missing file stops the import with "Brak plików z uzupełnieniem
// katalogu (marki)..." (modele, wersje, wyposażenie), titled "Wykonaj
// transfer ponownie..." (4 s). A file that cannot be read (not well-formed,
// a record without its fields, a number that is not one, a value too wide
// for its field) stops it too, with a message naming the file and the
// record: its table (or the makes) stays as it was. A stop keeps what the
// earlier steps did.
#pragma once

#include <cstdint>
#include <string>

#include "shell/context.h"

namespace orb::vehicles {

inline constexpr const char* no_catalogue_files_text = "Brak plików z uzupełnieniem katalogu...";
inline constexpr const char* fetch_again_title = "Wykonaj transfer ponownie...";

enum class step_outcome { not_run, done, in_use, missing, bad_file };

struct catalogue_import_report {
    bool four_files = false;  // exactly four files of the form were found
    std::string stamp;
    step_outcome makes = step_outcome::not_run, models = step_outcome::not_run,
                 versions = step_outcome::not_run, options = step_outcome::not_run;
    int makes_read = 0;  // make records of the file (the first seven are used)
    int64_t models_n = 0, versions_n = 0, options_n = 0;  // records written
    // Every step replaced what it reads.
    bool ok() const;
};

catalogue_import_report import_catalogue(shell::context& ctx);

// The message of a file that cannot be read: "Błąd pliku NAME: DETAIL. "
// followed by what stays unchanged.
std::string bad_file_text(const std::string& file, const std::string& detail,
                          const std::string& unchanged);

}  // namespace orb::vehicles
