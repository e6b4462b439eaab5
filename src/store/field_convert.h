// Moving a value from a field of one structure into a field of the same name
// in another, as a table conversion does: the value is converted to the new
// field's type and width. A text longer than the new width is cut to it. A
// value that cannot be represented in the new field (a number that does not
// fit its width with the field's decimals, a text that is not a number, date
// or logical where one is wanted) is refused with a message, so that a
// conversion never stores a wrong value silently.
#pragma once

#include <string>

#include "common/result.h"
#include "store/catalogue.h"
#include "store/field_codec.h"  // blank_value
#include "store/value.h"

namespace orb::store {

// The value v (of a field of any type) as a value of field to. Failure names
// what could not be converted.
result<value> convert_to_field(const value& v, const field_def& to);

}  // namespace orb::store
