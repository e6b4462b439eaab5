// The keyed merge of imports (bulk_merge.h) on a database server: the same
// rules, written for the server's strengths. Every live key is read once
// into a key map; records the map does not know are sent in batches by COPY
// with record numbers of their own, under the lock that serializes appends
// to the table; changed records are updated one by one; unchanged records
// are not written at all. A batch is one transaction: committed whole or
// rolled back whole. A big load into an empty table builds the table's tag
// indexes once, at the end (as bulk_merge.h says).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/bulk_merge.h"
#include "store/database.h"

namespace orb::store {

class server_merge {
  public:
    // nullptr (reported) as bulk_merge::start.
    static std::unique_ptr<server_merge> start(database& db, merge_spec spec, int64_t expected);
    ~server_merge();
    merge_outcome merge(const std::string& key, std::vector<value>& values,
                        const std::vector<value>& inserted);
    bool finish();
    const merge_counts& committed() const;

    struct impl;

  private:
    explicit server_merge(std::unique_ptr<impl> p);
    std::unique_ptr<impl> impl_;
};

}  // namespace orb::store
