// A value read from a dBase-format table, made a value of a field of the
// store: converted to the field's type and width as a table conversion does
// (store/field_convert.h). A null or empty value becomes the field's blank.
#pragma once

#include "common/result.h"
#include "formats/dbf.h"
#include "store/catalogue.h"
#include "store/value.h"

namespace orb::pricelist {

result<store::value> dbf_field_value(const formats::dbf_value& v, const store::field_def& to);

// The value as a number: numbers as they are, texts parsed (blank or not a
// number: 0), anything else 0.
double dbf_number(const formats::dbf_value& v);

// The value as text without trailing blanks ("" for anything but a text).
std::string dbf_text(const formats::dbf_value& v);

}  // namespace orb::pricelist
