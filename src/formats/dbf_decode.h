// Field values of one dBase-format record, and the Julian day numbers of the
// date-time fields. Internal to formats/.
#pragma once

#include <cstdint>

#include "common/clock.h"
#include "common/result.h"
#include "formats/dbf_layout.h"
#include "formats/dbf_memo.h"

namespace orb::formats {

// The calendar date of a Julian day number (jd > 0), proleptic Gregorian.
date_time date_of_julian(int64_t jd);
// The Julian day number of a calendar date.
int64_t julian_of(int year, int month, int day);

// Decodes the record_length bytes at rec (deletion mark first) into out.
// memo may be null only when the layout has no memo fields. recno (0-based)
// names the record in a failure.
status decode_record(const dbf_layout& layout, const char* rec, memo_file* memo, uint64_t recno,
                     dbf_record& out);

}  // namespace orb::formats
