// Whether a data pair fetched from the supplier can be read as its kind,
// checked before anything of it is written, so that a damaged set is set
// aside whole (orders/bad_files.h) instead of half read in:
//   update       the table opens, has INDEKS and KOD_PROD and every record
//                reads; the companion is a text of field names
//                (parse_companion)
//   stock        the table opens, has INDEKS and every record reads (the
//                companion is not read)
//   substitutes  the table opens, has KOD_PROD and KOD_PROD_Z and every
//                record reads (the companion only has to be there)
// A failure says what is wrong, naming the file.
#pragma once

#include <string>

#include "common/result.h"
#include "pricelist/transfer.h"

namespace orb::pricelist {

status check_pair(pair_kind kind, const std::string& dbf, const std::string& drl);

// The kind as the set-aside message names it ("aktualizacja katalogu" ...).
std::string pair_kind_name(pair_kind kind);

}  // namespace orb::pricelist
