// A stored table as a record file and back: the bridge between the tables
// of the store and the record file XML form (formats/record_xml.h), so that
// any temporary table can be sent and any answer read into one.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "formats/record_xml.h"
#include "store/table.h"

namespace orb::store {

// The table's fields and its visible records, in its current order from the
// top, under its own name. Moves the cursor (it ends past the last record).
formats::record_table record_table_of(table& t);

// Reads a record file into the table: every record of the document is
// appended, its values converted to the table's fields. A document that
// cannot be read appends nothing and gives the reader's message; a record
// the table refuses (reported by the engine) stops there with a failure.
status append_record_xml(table& t, std::string_view bytes);

}  // namespace orb::store
