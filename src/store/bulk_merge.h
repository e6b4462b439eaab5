// Keyed merge of many records into one catalogued table, for imports: each
// record updates the first record (in tag order) whose tag key starts with
// the lookup key, or is appended when there is none. Writes are grouped in
// transactions of batch records; a committed batch stays written whatever
// happens later, a batch that fails is rolled back whole.
//
// One merge of a table at a time across every copy of the program
// (merge_lock.h): start waits a short while for another copy's merge of the
// table to end and is refused (reported, nullptr) when it does not.
//
// A held load (bulk_load below) drops the tag indexes in the transaction of
// its first batch, which records the suspension in the container, and
// builds them again at finish in one transaction; a load that is killed in
// between leaves the suspension recorded, and the next open of the table
// builds the indexes (database::open).
//
// A record whose written fields already hold the values given is not
// rewritten (it still counts as merged). Values are checked against their
// fields as the table cursor checks them (texts longer than the width are a
// caller's fault: numeric overflow / bad value is reported to the database's
// error sink and that record is left out).
//
// An update that only changes old_into writes that one field.
//
// Lookups: when the file is big against the table, every live key is read
// once into memory (prefix of key_length characters -> the first record in
// tag order with that prefix); otherwise each lookup is one index probe. Both
// give the record a seek by tag would find. Deleted records are never found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.h"
#include "store/value.h"

namespace orb::store {

class server_merge;

struct merge_spec {
    std::string table;                   // stored table name
    int tag = 1;                         // the tag whose key is looked up
    size_t key_length = 0;               // characters of the key compared (<= key width)
    std::vector<std::string> written;    // fields written by every merge, in value order
    std::vector<std::string> on_insert;  // fields set only when a record is added
    std::string old_from;                // optional: its value before the write ...
    std::string old_into;                // ... goes into this field (one of written)
    size_t batch = 20000;                // records per transaction
    // A load of at least bulk_threshold records into an empty table may hold
    // the table exclusively (when nobody else has it open, the caller's own
    // cursors included) and build its tag indexes once, at finish.
    bool bulk_load = false;
    int64_t bulk_threshold = 50000;
};

enum class merge_outcome { added, changed, unchanged, failed, ended };

// Records merged, by outcome.
struct merge_counts {
    int64_t added = 0, changed = 0, unchanged = 0;
    int64_t total() const { return added + changed + unchanged; }
};

class bulk_merge {
  public:
    // nullptr (reported) when the table or a field is unknown. expected is the
    // number of records the caller is about to merge (a hint for the lookup
    // strategy).
    static std::unique_ptr<bulk_merge> start(database& db, merge_spec spec, int64_t expected);
    ~bulk_merge();

    // key: the lookup key, upper-cased as the tag holds it, key_length
    // characters. values: for the written fields (the old_into value is
    // filled here); inserted: for the on_insert fields. ended means the
    // error handler answered end, or the table can no longer be written.
    merge_outcome merge(const std::string& key, std::vector<value>& values,
                        const std::vector<value>& inserted);
    // Commits the open batch and rebuilds suspended indexes; false when that
    // failed (reported).
    bool finish();
    // The records of the batches committed so far: what the table holds of
    // this merge. A batch that failed (a full disk, a lock) is rolled back
    // whole and counts nothing.
    const merge_counts& committed() const;

    struct impl;

  private:
    explicit bulk_merge(std::unique_ptr<impl> p);
    explicit bulk_merge(std::unique_ptr<server_merge> s);
    std::unique_ptr<impl> impl_;
    // The merge of a database server (server_merge.h) instead of impl_.
    std::unique_ptr<server_merge> server_;
};

}  // namespace orb::store
