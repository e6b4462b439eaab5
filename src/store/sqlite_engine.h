// The SQLite engine: the container CEN.db in the data folder (WAL journal,
// synchronous=NORMAL, a busy time-out), or an in-memory database of
// temporary tables. Statements are prepared once and kept; the key
// functions of the tags are registered on the connection; the locks that
// keep copies apart are flock()s on files beside the container (table_lock.h),
// or counted in the process for a memory database.
#pragma once

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

#include "store/engine.h"
#include "store/table_lock.h"

namespace orb::store {

class sqlite_engine final : public engine {
  public:
    // lock_dir: where the lock files live ("" for a memory database);
    // read_only: opened from a folder that cannot be written.
    sqlite_engine(std::string lock_dir, bool read_only)
        : lock_dir_(std::move(lock_dir)), read_only_(read_only) {}
    ~sqlite_engine() override;

    sqlite3* handle() const { return db_; }
    // The handle for work the store does with the library itself (bulk
    // loads): counted as a use of the connection.
    sqlite3* shared_handle() const {
        used();
        return db_;
    }
    sqlite3** handle_slot() { return &db_; }
    // Records rc (and the connection's message) as the failure to report.
    void note(int rc);
    // The container's own lock, held for as long as the database is open.
    void hold_container_lock(std::unique_ptr<file_lock> l) { container_lock_ = std::move(l); }

    bool run(const std::string& sql, const std::vector<sql_param>& params,
             const sql_row_fn& on_row) override;
    bool exec(const std::string& sql) override;
    const engine_failure& failure() const override { return failure_; }
    void forget_statements() override;
    bool in_transaction() const override;
    bool writable() const override;
    void set_busy_timeout(int ms) override;
    status admin(database::impl& d, std::string_view statement, bool read_only,
                 const std::function<void(const std::vector<std::string>&)>& on_row) override;
    std::unique_ptr<held_lock> try_lock(lock_kind kind, const std::string& name, access mode,
                                        int* errno_out, bool* ok_without) override;

    std::string column_sql(const field_def& f) const override;
    std::string recno_column_sql(const std::string&) const override {
        return "recno INTEGER PRIMARY KEY";
    }
    std::string key_column_sql(const std::string& column, const std::string& expr) const override {
        return column + " TEXT GENERATED ALWAYS AS (" + expr + ") STORED";
    }
    std::string begin_sql() const override { return "BEGIN IMMEDIATE"; }
    // BEGIN IMMEDIATE holds the container's one write lock to the end.
    std::string hold_appends_sql(const std::string&) const override { return ""; }
    std::string index_names_sql() const override {
        return "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?";
    }
    std::string table_names_sql() const override {
        return "SELECT name FROM _orb_tables ORDER BY rowid";
    }
    std::string find_sql(const std::string& haystack, bool at_start) const override {
        return "instr(" + haystack + ", ?)" + (at_start ? " = 1" : " > 0");
    }
    // 0xFF never occurs in UTF-8.
    std::string prefix_end(std::string_view prefix) const override {
        return std::string(prefix) + "\xff";
    }
    std::string prefix_end_sql(const std::string& expr) const override {
        return "(" + expr + " || CAST(X'FF' AS TEXT))";
    }

  private:
    sqlite3_stmt* prepare(const std::string& sql, int* rc);

    sqlite3* db_ = nullptr;
    std::string lock_dir_;
    bool read_only_ = false;
    engine_failure failure_;
    std::map<std::string, sqlite3_stmt*> stmts_;
    std::unique_ptr<file_lock> container_lock_;
    memory_locks mem_locks_;
};

}  // namespace orb::store
