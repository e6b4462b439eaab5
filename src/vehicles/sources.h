// The dictionary of customer sources ZRODLA (alias SRC: KOD N2, OPIS C60,
// first index on str(kod,2)) as the picker get_src uses it. Codes are
// 1..99; the table grows only through the picker.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/context.h"

namespace orb::vehicles {

struct source_row {
    int64_t recno = 0;
    int kod = 0;
    std::string opis;  // without trailing blanks
};

// Every visible source in code order; nullopt when ZRODLA cannot be opened
// (open_dbc has said why).
std::optional<std::vector<source_row>> list_sources(shell::context& ctx);

// The code "Nowe źródło" proposes: the highest code plus 1 (1 when none).
int proposed_source_code(const std::vector<source_row>& rows);

// "zapisz": the description under the code, replacing the description of an
// existing source of that code or appending a new one. A code outside 1..99
// is refused with "Kod źródła musi być liczbą od 1 do 99..." (title
// "Nic z tego...", 4 s); a description longer than 60 characters is cut.
// false when refused or not stored (the engine has reported it).
bool save_source(shell::context& ctx, int kod, const std::string& opis);

}  // namespace orb::vehicles
