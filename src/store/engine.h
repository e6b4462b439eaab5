// The engine behind a database: the one place that talks to a particular
// database library. Everything the store does with stored structures, tags,
// transactions and cursors is written once over this interface (database.cpp,
// cursor_table.cpp); an engine runs statements, says what failed, holds the
// locks that keep copies of the program apart, and speaks its own dialect
// where SQL texts differ (column types and their CHECKs, the catalogue of
// indexes, text search).
//
// Statements use "?" for their parameters, in order; an engine whose library
// numbers them rewrites the marks. Shared code never puts a "?" inside a
// literal. Not for use outside the store's engine.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "store/catalogue.h"
#include "store/database.h"

namespace orb::store {

// A parameter of a statement, bound by type.
struct sql_param {
    enum kind_t { null, text, real, integer } kind = null;
    std::string s;
    double d = 0;
    int64_t i = 0;
    static sql_param of_text(std::string v) { return {text, std::move(v), 0, 0}; }
    static sql_param of_real(double v) { return {real, {}, v, 0}; }
    static sql_param of_int(int64_t v) { return {integer, {}, 0, v}; }
};

// One row of a result, read by column number (0 = the first). Valid only
// inside the callback that receives it.
class sql_row {
  public:
    virtual ~sql_row() = default;
    virtual bool null(int i) const = 0;
    virtual int64_t integer(int i) const = 0;
    virtual double real(int i) const = 0;
    virtual std::string_view text(int i) const = 0;
};

using sql_row_fn = std::function<void(const sql_row&)>;

// What the last failed call met, as the error handler's number.
struct engine_failure {
    int number = 0;
    std::string detail;  // the engine's own text
    bool index = false;  // the damage is in an index
    // The container itself ran out of room: the message names its path.
    bool container_full = false;
};

// A lock an engine holds for the database; released when destroyed.
class held_lock {
  public:
    virtual ~held_lock() = default;
};

enum class lock_kind { table, merge };

class engine {
  public:
    virtual ~engine() = default;

    // Runs one statement with parameters (prepared once and kept); on_row
    // (may be empty) sees each row. false when it failed: failure() says why.
    virtual bool run(const std::string& sql, const std::vector<sql_param>& params,
                     const sql_row_fn& on_row) = 0;
    // Runs one or more statements without parameters or rows.
    virtual bool exec(const std::string& sql) = 0;
    virtual const engine_failure& failure() const = 0;
    // Drops the kept statements (a structure changed under them).
    virtual void forget_statements() = 0;
    // Whether a transaction is open on the connection (the engine may have
    // ended one itself after an error).
    virtual bool in_transaction() const = 0;
    // Whether the connection can write at all.
    virtual bool writable() const = 0;
    virtual void set_busy_timeout(int ms) = 0;

    // An administrator's statement (database::exec_sql): exactly one, rows
    // to on_row with the column names first; read_only refuses every
    // statement that writes. Conditions the handler must see are reported
    // through d (and retried when it says so).
    virtual status admin(database::impl& d, std::string_view statement, bool read_only,
                         const std::function<void(const std::vector<std::string>&)>& on_row) = 0;

    // Takes a lock of the given kind on name without waiting; nullptr when
    // refused (*errno_out EWOULDBLOCK: someone else holds it) or impossible
    // (*errno_out the reason; a database that nobody can write from here
    // may then do without one: ok_without is set).
    virtual std::unique_ptr<held_lock> try_lock(lock_kind kind, const std::string& name,
                                                access mode, int* errno_out, bool* ok_without) = 0;

    // Dialect.
    // The column of a field with the CHECK that guards its width.
    virtual std::string column_sql(const field_def& f) const = 0;
    // The record number column of table (its SQL name) that numbers
    // appended records one above the greatest.
    virtual std::string recno_column_sql(const std::string& table) const = 0;
    // The generated column of a tag's key, holding the SQL expression expr;
    // keys compare byte by byte.
    virtual std::string key_column_sql(const std::string& column,
                                       const std::string& expr) const = 0;
    // Opens a transaction that will write.
    virtual std::string begin_sql() const = 0;
    // A statement that, inside a transaction, waits until no other copy is
    // appending to table (its SQL name) and keeps their appends to it
    // waiting until this transaction ends; "" when the transaction begin_sql
    // opens keeps every other writer waiting already.
    virtual std::string hold_appends_sql(const std::string& table) const = 0;
    // A query of the names of the indexes of the table given as parameter.
    virtual std::string index_names_sql() const = 0;
    // A query of the stored table names in the order they were stored.
    virtual std::string table_names_sql() const = 0;
    // An expression that is 1 where needle (a "?" parameter) starts haystack
    // (at_start) or occurs in it, given over SQL text of both.
    virtual std::string find_sql(const std::string& haystack, bool at_start) const = 0;
    // A text that sorts after every key that starts with prefix; the same
    // for a text given as an SQL expression.
    virtual std::string prefix_end(std::string_view prefix) const = 0;
    virtual std::string prefix_end_sql(const std::string& expr) const = 0;

    // How many times the connection has been used: a statement run, or the
    // library's handle given out for work of its own. Rows read with one
    // statement are what a new read would answer while this has not moved
    // (nothing has been written through this connection since).
    uint64_t uses() const { return uses_; }

  protected:
    void used() const { ++uses_; }

  private:
    mutable uint64_t uses_ = 0;
};

}  // namespace orb::store
