// The substitutes import: the newest substitutes pair in the data folder's
// "import" folder ("??????????????_ZAMI.*": the last name in sorted order,
// with both its ".DBF" table and ".DRL" companion, letters in any case)
// added to ZAMIEN. Every record gives the pair kod_prod / kod_prod_z, each
// trimmed and padded (or cut) to 20 characters; a pair ZAMIEN lacks (tag 1)
// is appended. Pairs are never changed or removed; deleted records are left
// out.
//
// No files, or an incomplete pair: nothing happens and nothing is shown.
// A table that cannot be opened: "Błąd otwarcia pliku źródłowego..." under
// "Nic z tego..." (4 s) and the pair is set aside (orders/bad_files.h). A
// record that cannot be read part-way through sets the pair aside, naming
// the file; the pairs before it stay added. true when the whole table was
// read.
#pragma once

#include <cstdint>

#include "common/result.h"
#include "formats/dbf.h"
#include "shell/context.h"
#include "store/table.h"

namespace orb::pricelist {

bool read_zami(orb::shell::context& ctx);

struct zami_counts {
    int64_t read = 0;
    int64_t added = 0;
    int64_t present = 0;  // pairs ZAMIEN already had
};

// Adds the pairs of an open substitutes table to an open ZAMIEN; commits
// every batch records.
status merge_zami(store::table& zamien, formats::dbf_reader& zami, zami_counts& counts,
                  int batch = 2000);

}  // namespace orb::pricelist
