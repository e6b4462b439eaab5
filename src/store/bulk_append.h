// Appending many records to one table through one prepared statement, for
// imports that replace a table whole (the caller holds it exclusively, has
// emptied it and groups the appends in its own transaction) and for
// temporary lists built in one go. Each record gets the next record number,
// as an append through the cursor gives it; the cursor of the table sees
// the records when it next moves.
//
// Every value is checked against its field as the cursor checks it (a text
// longer than the width, a number that does not fit the width with its
// decimals, a value of the wrong type): such a record is refused with the
// reason and nothing of it is written. A failure of the engine (a full disk,
// a lock) is reported to the database's error sink and refuses the record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/result.h"
#include "store/table.h"
#include "store/value.h"

namespace orb::store {

class bulk_append {
  public:
    // The appender of the named fields of t's table (in value order); a
    // field the table lacks fails (nothing reported).
    static result<std::unique_ptr<bulk_append>> start(table& t,
                                                      const std::vector<std::string>& fields);
    ~bulk_append();
    bulk_append(const bulk_append&) = delete;
    bulk_append& operator=(const bulk_append&) = delete;

    // Appends one record, values in the order of the fields; texts lose
    // their trailing blanks in place (the values are the caller's to reuse).
    // A refusal says which field ("kod_mr: ..." in lower case) and why.
    status add(std::vector<value>& values);

    struct impl;

  private:
    explicit bulk_append(std::unique_ptr<impl> p);
    std::unique_ptr<impl> impl_;
};

}  // namespace orb::store
