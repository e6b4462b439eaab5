// One keyed merge of a table at a time, across every copy of the program on
// the data folder: an import (or any bulk merge) reads the keys the table
// holds when it starts and adds what it does not find, so a second merge of
// the same table running beside it would add every new record once more.
// The lock is an flock() on the lock file TABLE.merge.lock beside the
// container's other locks; the operating system drops a crashed copy's lock
// with it. Within one database the lock is counted, so a caller that holds
// it (the import, around its staging table) can start a merge that takes it
// again.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "store/database.h"

namespace orb::store {

// How long a second merge waits for the first to end before it is refused.
inline constexpr int merge_wait_ms = 5000;

class merge_lock {
  public:
    // Takes the table's merge lock, waiting up to wait_ms while another copy
    // holds it. Still held after that: reported to the database's error sink
    // as a lock refused by another user (the handler's "spróbuj ponownie za
    // kilka sekund" notice), and nullptr.
    static std::unique_ptr<merge_lock> acquire(database& db, std::string_view table,
                                               int wait_ms = merge_wait_ms);
    ~merge_lock();
    merge_lock(const merge_lock&) = delete;
    merge_lock& operator=(const merge_lock&) = delete;

  private:
    merge_lock(database& db, std::string name) : db_(db), name_(std::move(name)) {}
    database& db_;
    std::string name_;
};

}  // namespace orb::store
