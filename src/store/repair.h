// The store side of the table repair: rewrites one container table through a
// backup copy kept in the container, so that damaged storage and index tags
// are rebuilt from the records that can still be read.
//
// The repair opens the container of its own (shared) and the table
// exclusively, with its own error sink: conditions the engine meets during
// the repair are collected and returned, never sent to the global handler
// (which started the repair). The caller closes every table first.
//
// Steps, in order; a step that fails stops the repair and leaves what the
// earlier steps produced, so nothing that was read is ever lost:
//   1. create the backup table with the table's stored fields (no tags);
//   2. copy every record not marked deleted into it, in record order, in
//      batches written between the reads; records that cannot be read are
//      skipped and counted (a damaged spot is walked round from both ends of
//      the table);
//   3. remove all records of the table and pack it; when damage keeps the
//      table from being emptied, the table and its indexes are made again,
//      empty, from the statements that created them (the damaged storage is
//      left unused, and given back by a VACUUM at the end when no other copy
//      is reading); any other failure to empty it stops the repair;
//   4. append the backup's records to the table in one transaction and
//      rebuild the table's index tags.
// The table stays open exclusively from step 1 to step 4, so no other copy
// of the program sees it half done. The backup table is never removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/error_sink.h"
#include "store/database.h"

namespace orb::store {

struct repair_outcome {
    enum kind {
        repaired,  // the table holds the saved records again
        no_table,  // the container does not hold the table
        failed     // a step failed; see problem and backup_filled
    };
    kind what = failed;
    int64_t saved = 0;                // records copied into the backup
    int64_t unreadable = 0;           // records that could not be read (and are not in the backup)
    bool unreadable_unknown = false;  // the table could not even be counted
    bool backup_filled = false;       // the backup holds the saved records
    std::string problem;              // what went wrong ("" when repaired)
    std::vector<error_info> conditions;  // what the engine reported on the way
};

// Whether the container of data_dir holds the table (stored under that name).
// Uses `open` when given, else opens the container for a moment; false when
// the container cannot be opened.
bool container_has_table(database* open, const std::string& data_dir, const std::string& container,
                         const std::string& table);

// Repairs `table` of the container data_dir + container + ".db" through the
// backup table `backup` (which must not exist yet).
repair_outcome repair_table(const std::string& data_dir, const std::string& container,
                            const std::string& table, const std::string& backup);

}  // namespace orb::store
