// Applying the supplier's stock table (the ".dbf" of a "_stan" pair) to the
// basic list CENY_XX: for every row whose indeks is not 0 and is an item of
// the list (tag 3), stan = the row's stan / 1000 and cenas = cena = the
// row's cena / 1000 (the file carries whole thousandths). The row's values
// are first taken as a number 8 (indeks), 10.3 (stan) and 12.2 (cena); a
// field the table lacks counts as 0. Rows of unknown items add nothing;
// deleted rows are left out. Other fields are ignored.
#pragma once

#include <cstdint>
#include <string>

#include "common/result.h"
#include "formats/dbf.h"
#include "shell/context.h"
#include "store/table.h"

namespace orb::pricelist {

struct stock_counts {
    int64_t read = 0;     // rows read
    int64_t applied = 0;  // items changed
    int64_t unknown = 0;  // rows with indeks 0 or not in the list
};

// Applies the stock table file at path to CENY_XX. A table that cannot be
// read (damaged, without INDEKS) is set aside with its companion (the same
// name with ".drl"; orders/bad_files.h), and the list is left as it is; a
// row that cannot be read part-way through ends the work and sets the file
// aside, the rows before it stay applied. true when the whole table was
// applied.
bool apply_stock(orb::shell::context& ctx, const std::string& path);

// The same on an open stock table and an open basic list; commits every
// batch rows.
status apply_stock_table(store::table& ceny, formats::dbf_reader& stock, stock_counts& counts,
                         int batch = 2000);

}  // namespace orb::pricelist
