// The PostgreSQL engine, for sites where several workstations share one
// catalogue: the tables live in a server database (the schema of the
// connection's search path), reached over libpq. Statements are prepared
// once per connection; a statement inside a transaction runs in a savepoint
// of its own, so that a refused write leaves the transaction as it was (as
// the SQLite engine does). Locks between copies are session advisory locks:
// a workstation that dies, or loses its connection, releases them. A broken
// connection is opened again on the next statement; the locks this copy held
// are taken again with it. Table and field names are lower case on the
// server (see folded() in pg_engine.cpp).
#pragma once

#include <libpq-fe.h>

#include <map>
#include <memory>
#include <string>

#include "store/engine.h"
#include "store/table_lock.h"

namespace orb::store {

class pg_engine final : public engine {
  public:
    pg_engine(PGconn* conn, std::string schema) : c_(conn), schema_(std::move(schema)) {}
    ~pg_engine() override;

    // The connection for work the store does with libpq itself (COPY):
    // counted as a use.
    PGconn* connection() const {
        used();
        return c_;
    }
    // Names are kept in lower case on the server, where an unquoted name
    // means its lower case: an administrator's statement then names tables
    // and fields in any case, as with SQLite. The store's statements quote
    // every name, in upper case: this lowers the letters inside double
    // quotes (store names are ASCII).
    static std::string folded(const std::string& sql);
    // Records the failure a result (or, with nullptr, the connection) shows.
    void note(const PGresult* r);
    // Runs sql without parameters and gives its result (nullptr: no
    // connection); the caller clears it.
    PGresult* query(const std::string& sql);
    // The advisory-lock key of a name in this database's schema.
    int64_t lock_key(lock_kind kind, const std::string& name) const;
    // Takes the advisory lock of key (shared or not) without waiting: 1 taken,
    // 0 refused, -1 failed (failure() set).
    int try_advisory(int64_t key, access mode);
    void release_advisory(int64_t key, access mode);
    // Takes the whole container's lock, held as long as the engine lives.
    bool lock_container(access mode, int* errno_out);

    bool run(const std::string& sql, const std::vector<sql_param>& params,
             const sql_row_fn& on_row) override;
    bool exec(const std::string& sql) override;
    const engine_failure& failure() const override { return failure_; }
    void forget_statements() override;
    bool in_transaction() const override;
    bool writable() const override { return true; }
    void set_busy_timeout(int ms) override;
    status admin(database::impl& d, std::string_view statement, bool read_only,
                 const std::function<void(const std::vector<std::string>&)>& on_row) override;
    std::unique_ptr<held_lock> try_lock(lock_kind kind, const std::string& name, access mode,
                                        int* errno_out, bool* ok_without) override;

    std::string column_sql(const field_def& f) const override;
    std::string recno_column_sql(const std::string& table) const override;
    std::string key_column_sql(const std::string& column, const std::string& expr) const override {
        // ucs_basic orders by code point, which is the byte order of UTF-8.
        return column + " TEXT COLLATE \"ucs_basic\" GENERATED ALWAYS AS (" + expr + ") STORED";
    }
    std::string begin_sql() const override { return "BEGIN"; }
    std::string hold_appends_sql(const std::string& table) const override;
    std::string index_names_sql() const override {
        return "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND "
               "tablename = lower(?)";
    }
    std::string table_names_sql() const override {
        return "SELECT name FROM _orb_tables ORDER BY pos";
    }
    std::string find_sql(const std::string& haystack, bool at_start) const override {
        return "strpos(" + haystack + ", ?)" + (at_start ? " = 1" : " > 0");
    }
    // U+10FFFF, the last code point, sorts after every other in bytes.
    std::string prefix_end(std::string_view prefix) const override {
        return std::string(prefix) + "\xF4\x8F\xBF\xBF";
    }
    std::string prefix_end_sql(const std::string& expr) const override {
        return "(" + expr + " || chr(1114111))";
    }

  private:
    bool connected();
    PGresult* execute(const std::string& sql, const std::vector<sql_param>& params);

    PGconn* c_ = nullptr;
    std::string schema_;
    engine_failure failure_;
    std::map<std::string, std::string> prepared_;  // SQL -> statement name
    int next_statement_ = 0;
    int busy_ms_ = 5000;
    // The savepoint that opened the transaction it is in ("" when none).
    std::string implicit_;
    memory_locks local_;  // the same rule between openers inside this process
    // Advisory locks held, by key and mode, counted: taken again after a
    // reconnection.
    std::map<std::pair<int64_t, access>, int> held_;
};

}  // namespace orb::store
