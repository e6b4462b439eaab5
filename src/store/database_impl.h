// The inside of a database, shared by database.cpp and the table cursor:
// its engine (engine.h), the bookkeeping of open tables and locks, and the
// helpers that report the engine's failures to the error handler. Not for
// use outside the store's engine.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/notifier.h"
#include "store/database.h"
#include "store/engine.h"
#include "store/error_map.h"
#include "store/table_lock.h"

struct sqlite3;

namespace orb::store {

struct database::impl {
    std::unique_ptr<engine> eng;
    std::string path;      // "" for memory
    std::string source;    // the file's path or the server's connection string
    std::string data_dir;  // with a trailing "/"
    std::string name;      // container name ("CEN")
    std::string lock_dir;  // "" for memory
    access mode = access::shared;
    bool read_only = false;  // a container in a folder that cannot be written
    error_sink* errors = nullptr;
    // Tables this database has open, by name: shared and exclusive openers.
    std::map<std::string, std::pair<int, int>> open_tables;
    // Merge locks this database holds (merge_lock.h), counted per table.
    struct merge_hold {
        int count = 0;
        std::unique_ptr<held_lock> lock;
    };
    std::map<std::string, merge_hold> merge_holds;
    // Where the rebuild of a table's missing indexes shows its waiting text;
    // nullptr: nowhere.
    notifier* note = nullptr;
    int tx_depth = 0;
    // Bumped by every change of a stored structure, so open cursors reload it.
    uint64_t generation = 0;

    ~impl();
    bool memory() const { return path.empty(); }
    std::string container_file() const;
    // The SQLite connection when the engine is SQLite's, else nullptr: for
    // the SQLite engine's own bulk paths (bulk_merge.cpp, wal_checkpointer).
    sqlite3* sqlite() const;

    void clear_cache() { eng->forget_statements(); }

    // Reports the engine's last failure about a table ("" for the container)
    // and tells whether to retry.
    bool report_failure(std::string_view table, const std::string& operation, const char* procedure,
                        int line);
    // The same for an SQLite result code met by the SQLite engine's own paths.
    bool report_sqlite(int rc, std::string_view table, const std::string& operation,
                       const char* procedure, int line);
    bool report(int number, std::string_view table, file_part part, std::string_view detail,
                const std::string& operation, const char* procedure, int line);

    // Runs sql (no parameters, no rows wanted), with retry; false after a report.
    bool exec(const std::string& sql, std::string_view table, const std::string& operation,
              const char* procedure, int line);
    // Runs a statement with parameters, with retry; on_row sees each row.
    // false after a report.
    bool run(const std::string& sql, const std::vector<sql_param>& params, const sql_row_fn& on_row,
             std::string_view table, const std::string& operation, const char* procedure, int line);

    // Takes the table's advisory lock; nullptr-equivalent false when refused
    // (reported). Memory databases use mem_locks.
    struct table_lock_handle {
        std::unique_ptr<held_lock> token;
        std::string name;
        access mode = access::shared;
        bool held = false;
    };
    bool lock_table(const std::string& table, access mode, table_lock_handle& out,
                    const std::string& operation, const char* procedure, int line);
    void unlock_table(table_lock_handle& h);
    // Whether a structure change of table may go ahead: this database holds it
    // exclusively through an open cursor, or nobody has it open (an exclusive
    // lock is taken for the change and held in guard).
    bool lock_for_change(const std::string& table, table_lock_handle& guard,
                         const std::string& operation, const char* procedure, int line);
};

// The cursor over a stored table (cursor_table.cpp).
std::unique_ptr<table> make_cursor_table(database& db, table_def def, access mode,
                                         database::impl::table_lock_handle lock);

// SQL text of a quoted identifier and of a tag's key column. Names are
// checked when a structure is stored; doubling quotes keeps a name from ever
// ending the identifier all the same.
inline std::string quote_ident(std::string_view n) {
    std::string q = "\"";
    for (char c : n) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}
inline std::string tag_column(std::string_view tag) {
    return quote_ident("_k_" + std::string(tag));
}

}  // namespace orb::store
