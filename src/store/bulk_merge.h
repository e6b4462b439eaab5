// Keyed merge of many records into one catalogued table, for imports: each
// record updates the first record (in tag order) whose tag key starts with
// the lookup key, or is appended when there is none. Writes are grouped in
// transactions of batch records; a committed batch stays written whatever
// happens later.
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

    struct impl;

  private:
    explicit bulk_merge(std::unique_ptr<impl> p);
    std::unique_ptr<impl> impl_;
};

}  // namespace orb::store
