// Copies a whole container into another, empty one (a data folder's CEN.db
// onto a database server): every table's structure, records with their
// numbers and deletion marks, membership and tags. Then it checks the copy:
// every table's record count and every record, field by field, read back
// from both in record order. Nothing of the source changes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/result.h"
#include "store/database.h"

namespace orb::store {

struct copy_report {
    int64_t tables = 0;
    int64_t records = 0;
};

// progress (may be empty) gets the name of each table as it starts. A
// target that already holds a table is refused before anything is written.
result<copy_report> copy_container(database& from, database& to,
                                   const std::function<void(const std::string&)>& progress);

}  // namespace orb::store
