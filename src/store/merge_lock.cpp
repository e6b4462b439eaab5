#include "store/merge_lock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "common/codepage.h"
#include "common/os_error.h"
#include "store/database_impl.h"

namespace orb::store {

std::unique_ptr<merge_lock> merge_lock::acquire(database& db, std::string_view table, int wait_ms) {
    database::impl& d = db.internals();
    const std::string name = upper(table);
    auto& hold = d.merge_holds[name];
    if (hold.count > 0) {
        ++hold.count;
        return std::unique_ptr<merge_lock>(new merge_lock(db, name));
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        int e = 0;
        bool without = false;
        hold.lock = d.eng->try_lock(lock_kind::merge, name, access::exclusive, &e, &without);
        if (hold.lock || without) {
            hold.count = 1;
            return std::unique_ptr<merge_lock>(new merge_lock(db, name));
        }
        if (e == EWOULDBLOCK && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            continue;
        }
        d.merge_holds.erase(name);
        if (d.report(error_number_for_errno(e), name, file_part::data,
                     e == EWOULDBLOCK ? "trwa import tej tabeli w innej kopii programu"
                                      : std::strerror(e),
                     "MERGE " + name, "merge_lock::acquire", __LINE__))
            return acquire(db, table, wait_ms);
        return nullptr;
    }
}

merge_lock::~merge_lock() {
    database::impl& d = db_.internals();
    auto it = d.merge_holds.find(name_);
    if (it == d.merge_holds.end()) return;
    if (--it->second.count <= 0) d.merge_holds.erase(it);
}

}  // namespace orb::store
