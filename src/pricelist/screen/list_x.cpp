// The basic list "X": the supplier's catalogue CENY_XX, filled by the online
// update (read_uzup), never by an import of a supplier file.
#include "pricelist/screen/list_types.h"

namespace orb::pricelist {

namespace {

constexpr column_spec grid_columns[] = {{"Oznaczenie", "KOD_PROD"},
                                        {"Nazwa", "NAZWA"},
                                        {"Oznaczenie", "KOD_DOSTAW"},
                                        {"VAT", "VAT"},
                                        {"Grupa", "GRUPA"},
                                        {"Flaga", "FLAGA"},
                                        {"Typ.zm.", "TYP_ZAM"},
                                        {"Cena", "CENA"},
                                        {"Stan", "STAN"},
                                        {"Jedn.miary", "JEDN_MIARY"},
                                        {"Indeks", "INDEKS"}};

}  // namespace

extern const list_type_spec list_x{"X", "CENY_XX", false, grid_columns, nullptr};

}  // namespace orb::pricelist
