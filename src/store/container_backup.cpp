#include "store/container_backup.h"

#include <sqlite3.h>

#include <cstdio>
#include <memory>

#include "store/key_expr.h"

namespace orb::store {

namespace {

struct connection {
    sqlite3* db = nullptr;
    ~connection() {
        if (db) sqlite3_close_v2(db);
    }
    std::string error() const { return db ? sqlite3_errmsg(db) : "brak pamięci"; }
};

int open(connection& c, const std::string& path, int flags) {
    const int rc = sqlite3_open_v2(path.c_str(), &c.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, 5000);
    return register_key_functions(c.db);
}

status integrity(connection& c, const std::string& path) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        return status::failure("kontener " + path + " jest uszkodzony: " + c.error());
    std::string first;
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st, 0);
        first = text ? reinterpret_cast<const char*>(text) : "";
    }
    const std::string err = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : c.error();
    sqlite3_finalize(st);
    if (!err.empty()) return status::failure("kontener " + path + " jest uszkodzony: " + err);
    if (first != "ok")
        return status::failure("kontener " + path + " nie przechodzi kontroli spójności: " + first);
    return status::success();
}

}  // namespace

status backup_container_file(const std::string& container_file, const std::string& copy_file) {
    std::remove(copy_file.c_str());
    auto fail = [&](const std::string& why) {
        std::remove(copy_file.c_str());
        return status::failure(why);
    };
    {
        connection from, to;
        if (open(from, container_file, SQLITE_OPEN_READONLY) != SQLITE_OK)
            return fail("nie można otworzyć kontenera " + container_file + ": " + from.error());
        if (open(to, copy_file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK)
            return fail("nie można utworzyć kopii " + copy_file + ": " + to.error());
        sqlite3_backup* b = sqlite3_backup_init(to.db, "main", from.db, "main");
        if (!b) return fail("kopia kontenera nie ruszyła: " + to.error());
        // One step for all pages: the source is read in one transaction.
        int rc = sqlite3_backup_step(b, -1);
        for (int tries = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 50; ++tries) {
            sqlite3_sleep(100);
            rc = sqlite3_backup_step(b, -1);
        }
        const int done = sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE || done != SQLITE_OK)
            return fail("kopia kontenera " + container_file +
                        " nie powiodła się: " + sqlite3_errstr(rc == SQLITE_DONE ? done : rc));
        // The copy stands alone: no write-ahead log beside it.
        if (sqlite3_exec(to.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            return fail("kopia kontenera: " + to.error());
    }
    if (status st = check_container_file(copy_file); !st) return fail(st.message());
    return status::success();
}

status check_container_file(const std::string& container_file) {
    connection c;
    if (open(c, container_file, SQLITE_OPEN_READONLY) != SQLITE_OK)
        return status::failure("nie można otworzyć kontenera " + container_file + ": " + c.error());
    return integrity(c, container_file);
}

}  // namespace orb::store
