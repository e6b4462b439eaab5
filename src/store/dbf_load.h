// Loading a free dBase-format table into a temporary table of the store, so a
// free table is worked with through the same table API as every other one.
// The copy lives only in the given (in-memory) database: writes to it are
// never written back to the file.
//
// Field types map onto the store's: C stays C; N and F become N with their
// width and decimals; D, T and L stay; I (integer) becomes N11, Y (currency)
// N20.4, B (double) N20 with its decimals; memo fields M and G become C as
// wide as their longest text (at least 1); any other type is read as C.
// Empty and null values become blank values of the field's type. Deleted
// records are copied with their deletion mark.
#pragma once

#include <memory>
#include <string>

#include "common/result.h"
#include "formats/dbf.h"
#include "store/database.h"
#include "store/table.h"

namespace orb::store {

// The store structure a dBase table's fields map onto, named name.
table_def dbf_table_def(const formats::dbf_table& src, const std::string& name);

// Replaces the temporary table name in db with the records of src and opens
// it in mode, positioned on the first record. nullptr when the engine
// refused (it has then reported why to db's error sink).
std::unique_ptr<table> load_dbf(database& db, const formats::dbf_table& src,
                                const std::string& name, access mode);

}  // namespace orb::store
