// The TSV forms of field values used by the command-line program: a text
// without its trailing blanks, a number with its field's decimals, a date as
// YYYY.MM.DD, a date-time as YYYY.MM.DD hh:mm:ss, an empty date as an empty
// cell, a logical as T or F.
//
// Formatting never fails. Parsing turns a cell into a value of the field's
// type and refuses (with a message naming the field) text that is not of the
// type or does not fit the field: a text longer than the width in
// characters, a number whose text with sign, digits and the field's decimals
// is wider than the field, an impossible date. Whether a value fits is
// decided by the same check the engine applies on every write.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "store/catalogue.h"
#include "store/value.h"

namespace orb::store {

// The TSV form of v as a value of field f.
std::string tsv_format(const field_def& f, const value& v);

// A cell in the field's form; failure when it is not of the type or too wide.
result<value> tsv_parse(const field_def& f, std::string_view cell);

// Text safe inside one cell: a tab, carriage return or line feed becomes a
// blank, so a row stays one line of cells.
std::string tsv_cell(std::string_view text);

// Cells joined by tabs (each made safe with tsv_cell), without a line end.
std::string tsv_line(const std::vector<std::string>& cells);

}  // namespace orb::store
