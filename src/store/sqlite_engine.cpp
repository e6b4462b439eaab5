/*
 * Runs the store's SQL on one SQLite connection and opens the databases behind it: a container
 * file, writable or read-only, or an in-memory database. The open functions put the connection
 * into an engine's handle slot, give the engine to a database::impl and only then call
 * setup_connection, which works and reports through that engine. Statements afterwards go through
 * run, exec or admin. A failure is recorded by note in failure_, for the impl to report; where the
 * report answers true, the loops in admin and open_container start the attempt again.
 */
#include "store/sqlite_engine.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "store/database_impl.h"
#include "store/key_expr.h"

namespace orb::store {

namespace {

// An empty folder stays empty, so a path built on it is relative ("CEN.db") and not at the root
// ("/CEN.db").
std::string with_slash(std::string d) {
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

// idx counts from 1, as SQLite numbers its parameters.
void bind(sqlite3_stmt* st, int idx, const sql_param& p) {
    switch (p.kind) {
        case sql_param::null:
            sqlite3_bind_null(st, idx);
            break;
        case sql_param::text:
            // SQLITE_TRANSIENT makes SQLite copy the text. The statement stays in the cache with
            // its bindings after the caller's parameters are gone, so it must not keep a pointer
            // into them.
            sqlite3_bind_text(st, idx, p.s.data(), static_cast<int>(p.s.size()), SQLITE_TRANSIENT);
            break;
        case sql_param::real:
            sqlite3_bind_double(st, idx, p.d);
            break;
        case sql_param::integer:
            sqlite3_bind_int64(st, idx, p.i);
            break;
    }
}

// A row of a statement that has just stepped onto it.
class sqlite_row final : public sql_row {
  public:
    // The object keeps no data of its own: it reads whatever row the statement stands on, so one
    // object serves a whole loop of steps.
    explicit sqlite_row(sqlite3_stmt* st) : st_(st) {}
    bool null(int i) const override { return sqlite3_column_type(st_, i) == SQLITE_NULL; }
    int64_t integer(int i) const override { return sqlite3_column_int64(st_, i); }
    double real(int i) const override { return sqlite3_column_double(st_, i); }
    // The view points into SQLite's own buffer and is good only until the next step or reset;
    // col_text makes a copy that lasts. NULL comes back as an empty view, so a caller that must
    // tell NULL from "" asks null() first.
    std::string_view text(int i) const override {
        // The text is fetched before its length, because this call may convert the value and
        // sqlite3_column_bytes must count the converted form.
        const unsigned char* t = sqlite3_column_text(st_, i);
        return t ? std::string_view(reinterpret_cast<const char*>(t),
                                    static_cast<size_t>(sqlite3_column_bytes(st_, i)))
                 : std::string_view();
    }

  private:
    sqlite3_stmt* st_;
};

std::string col_text(sqlite3_stmt* st, int i) {
    return std::string(sqlite_row(st).text(i));
}

// A lock of a memory database, counted in its engine.
class memory_lock final : public held_lock {
  public:
    // Made only after try_acquire has succeeded, since the destructor gives back exactly one
    // acquisition of this name and mode. It refers to the engine's own counter and so must not
    // outlive the engine.
    memory_lock(memory_locks& locks, std::string name, access mode)
        : locks_(locks), name_(std::move(name)), mode_(mode) {}
    ~memory_lock() override { locks_.release(name_, mode_); }

  private:
    memory_locks& locks_;
    std::string name_;
    access mode_;
};

// Ties a file lock to the lifetime of a held_lock: destroying this object destroys the file_lock
// it owns.
class flock_lock final : public held_lock {
  public:
    explicit flock_lock(std::unique_ptr<file_lock> f) : file_(std::move(f)) {}

  private:
    std::unique_ptr<file_lock> file_;
};

// Holds nothing: a merge of a memory database, which no other copy sees.
class no_lock final : public held_lock {};

}  // namespace

sqlite_engine::~sqlite_engine() {
    // Statements go before the connection: sqlite3_close_v2 would keep a connection with
    // unfinalized statements alive. The container lock is a member, released after this body, so
    // it is held until the connection has been closed.
    forget_statements();
    if (db_) sqlite3_close_v2(db_);
}

// rc should be an extended code: the index test below compares the whole value, and a plain
// SQLITE_CORRUPT would not match. The message comes from the connection, so this must run before
// another call on it replaces the message.
void sqlite_engine::note(int rc) {
    const char* detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    failure_ = {};
    failure_.detail = detail ? detail : "";
    failure_.number = error_number_for_sqlite(rc, failure_.detail);
    // A write the disk had no room for may also come back as an I/O error.
    if ((rc & 0xff) == SQLITE_IOERR && db_ &&
        error_number_for_errno(sqlite3_system_errno(db_)) == err::disk_full)
        failure_.number = err::disk_full;
    failure_.container_full = failure_.number == err::disk_full;
    failure_.index = rc == SQLITE_CORRUPT_INDEX;
}

// The cache is keyed by the exact SQL text, so values belong in parameters: a text with values
// written into it would add an entry for each value. The statement returned belongs to the cache
// and must not be finalized by the caller.
sqlite3_stmt* sqlite_engine::prepare(const std::string& sql, int* rc) {
    auto it = stmts_.find(sql);
    if (it != stmts_.end()) {
        sqlite3_reset(it->second);
        // A reset alone keeps the old bindings; after this, a parameter the caller does not bind
        // is NULL and not the value of the previous run.
        sqlite3_clear_bindings(it->second);
        *rc = SQLITE_OK;
        return it->second;
    }
    sqlite3_stmt* st = nullptr;
    *rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                             SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (*rc != SQLITE_OK) {
        if (st) sqlite3_finalize(st);
        return nullptr;
    }
    stmts_.emplace(sql, st);
    return st;
}

// Every statement pointer handed out by prepare is invalid after this, so it must not be called
// while run is stepping through rows.
void sqlite_engine::forget_statements() {
    for (auto& [sql, st] : stmts_) sqlite3_finalize(st);
    stmts_.clear();
}

// Rows are handed to on_row while the statement is still open. The callback must not run the same
// SQL text through this engine: prepare would find the same cached statement and reset it in the
// middle of the loop.
bool sqlite_engine::run(const std::string& sql, const std::vector<sql_param>& params,
                        const sql_row_fn& on_row) {
    used();
    int rc = SQLITE_OK;
    sqlite3_stmt* st = prepare(sql, &rc);
    if (st) {
        for (size_t i = 0; i < params.size(); ++i) bind(st, static_cast<int>(i + 1), params[i]);
        const sqlite_row row(st);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (on_row) on_row(row);
        // Done after success and failure alike: a statement left on a row would keep its read
        // transaction open. After a failed step the reset leaves that step's error on the
        // connection, so the code read below is still the right one.
        sqlite3_reset(st);
        if (rc == SQLITE_DONE) return true;
    }
    note(sqlite3_extended_errcode(db_));
    return false;
}

// Takes several statements in one string, without parameters or rows, and caches nothing. If one
// fails, those before it have already run, unless a surrounding transaction is rolled back.
bool sqlite_engine::exec(const std::string& sql) {
    used();
    char* msg = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
    // This copy of the message is freed unread, because note takes the text from the connection;
    // freeing a null pointer does nothing.
    sqlite3_free(msg);
    if (rc == SQLITE_OK) return true;
    note(sqlite3_extended_errcode(db_));
    return false;
}

bool sqlite_engine::in_transaction() const {
    // Asks the connection instead of keeping a flag, since SQLite may roll a transaction back by
    // itself, for example on a full disk. Autocommit is off exactly while a transaction is open.
    return sqlite3_get_autocommit(db_) == 0;
}

bool sqlite_engine::writable() const {
    return sqlite3_db_readonly(db_, "main") != 1;
}

void sqlite_engine::set_busy_timeout(int ms) {
    // Zero makes a statement that meets a lock fail at once, and a negative time is treated the
    // same way.
    sqlite3_busy_timeout(db_, ms < 0 ? 0 : ms);
}

std::unique_ptr<held_lock> sqlite_engine::try_lock(lock_kind kind, const std::string& name,
                                                   access mode, int* errno_out, bool* ok_without) {
    *errno_out = 0;
    *ok_without = false;
    // An empty lock folder marks a memory database. Its table locks are counted in this engine,
    // and a conflict gives EWOULDBLOCK, the value the file branch also treats as "held by
    // another".
    if (lock_dir_.empty()) {
        if (kind == lock_kind::merge) return std::make_unique<no_lock>();
        if (!mem_locks_.try_acquire(name, mode)) {
            *errno_out = EWOULDBLOCK;
            return nullptr;
        }
        return std::make_unique<memory_lock>(mem_locks_, name, mode);
    }
    // A merge lock has a file of its own, so it does not collide with a table lock of the same
    // name: for CEN these are CEN.lock and CEN.merge.lock.
    const std::string path =
        lock_dir_ + name + (kind == lock_kind::merge ? ".merge.lock" : ".lock");
    auto f = file_lock::try_acquire(path, mode, errno_out);
    if (f) return std::make_unique<flock_lock>(std::move(f));
    // A read-only folder may have no lock file to take: nobody writes there,
    // so the table is read without one.
    *ok_without = kind == lock_kind::table && read_only_ && *errno_out != EWOULDBLOCK;
    // A null result has two meanings: with ok_without set the caller may go on without a lock,
    // otherwise errno_out says why it was refused. A lock held by another copy is a refusal even
    // in a read-only container.
    return nullptr;
}

// The column definition of a field, with the CHECK that guards its width.
std::string sqlite_engine::column_sql(const field_def& f) const {
    const std::string c = quote_ident(f.name);
    const std::string w = std::to_string(f.width);
    switch (f.type) {
        case 'N': {
            // The width as a range: digits before the point for a positive
            // number, one fewer for a negative one (its sign), less half a
            // unit of the last decimal, which would round up to one digit
            // more. A range is far cheaper to check on every write than
            // formatting the number.
            const int digits = f.width - f.decimals - (f.decimals > 0 ? 1 : 0);
            // For width 8 with 2 decimals: digits = 8 - 2 - 1 = 5 and half = 0.005, so hi =
            // 99999.995 and lo = -9999.995. Thus 99999.99 fits, while 99999.995, which could round
            // up to 100000.00, does not.
            const double half = 0.5 / std::pow(10.0, f.decimals);
            const double hi = digits >= 1 ? std::pow(10.0, digits) - half : half;
            const double lo = digits >= 2 ? -(std::pow(10.0, digits - 1) - half) : -half;
            char range[160];
            // 17 significant digits carry a double through text and back unchanged, so the stored
            // CHECK compares with exactly the bounds computed here.
            std::snprintf(range, sizeof range, " < %.17g AND %s > %.17g", hi, c.c_str(), lo);
            // The REAL column turns integers and numeric text into real values before the check;
            // text that is no number stays text and is refused by typeof.
            return c + " REAL NOT NULL DEFAULT 0 CHECK(typeof(" + c + ")='real' AND " + c + range +
                   ")";
        }
        case 'D':
            // Dates are year first with fixed widths, so comparing them as text puts them in time
            // order. NULL is allowed here and for 'T', unlike in the other types.
            return c + " TEXT CHECK(" + c + " IS NULL OR (length(" + c + ")=10 AND " + c +
                   " GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'))";
        case 'T':
            return c + " TEXT CHECK(" + c + " IS NULL OR (length(" + c + ")=19 AND " + c +
                   " GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] "
                   "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]'))";
        case 'L':
            return c + " INTEGER NOT NULL DEFAULT 0 CHECK(" + c + " IN (0,1))";
        default:
            // length() of a text counts characters, not bytes: a Polish letter that takes two
            // bytes in UTF-8 uses up one place of the width.
            return c + " TEXT NOT NULL DEFAULT '' CHECK(typeof(" + c + ")='text' AND length(" + c +
                   ")<=" + w + ")";
    }
}

// Runs one statement given as text, prepared afresh and never cached. For a statement with
// columns, on_row first gets the column names, even if no row follows, and then each row as text,
// with NULL as "".
status sqlite_engine::admin(database::impl& d, std::string_view statement, bool read_only,
                            const std::function<void(const std::vector<std::string>&)>& on_row) {
    const char* proc = "database::exec_sql";
    const std::string op(statement);
    used();
    for (;;) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, op.c_str(), static_cast<int>(op.size()), &st, &tail);
        if (rc != SQLITE_OK) {
            const std::string msg = sqlite3_errmsg(db_);
            const int number = error_number_for_sqlite(sqlite3_extended_errcode(db_));
            if (st) sqlite3_finalize(st);
            // Only a damaged or locked database goes to the error report, which may ask for
            // another try. Other failures, such as a syntax error, would fail the same way again,
            // so their message goes straight back.
            if (number == err::table_damaged || number == err::file_locked) {
                if (d.report_sqlite(sqlite3_extended_errcode(db_), "", op, proc, __LINE__))
                    continue;
            }
            return status::failure(msg);
        }
        // SQLite accepts blank text or a lone comment without an error but gives no statement for
        // it.
        if (!st) return status::failure("Puste polecenie SQL");
        // SQLite itself judges whether the prepared statement writes, so the test does not depend
        // on how the SQL begins.
        if (read_only && !sqlite3_stmt_readonly(st)) {
            sqlite3_finalize(st);
            return status::failure(read_only_folder_text);
        }
        // SQLite compiles only the first statement and points tail at the rest. Only semicolons
        // and white space may remain: "SELECT 1; " passes, while "SELECT 1; SELECT 2" is refused
        // before anything has run.
        for (const char* p = tail; p && *p; ++p) {
            if (*p != ';' && !std::isspace(static_cast<unsigned char>(*p))) {
                sqlite3_finalize(st);
                return status::failure("Dozwolone jest tylko jedno polecenie SQL");
            }
        }
        const int ncol = sqlite3_column_count(st);
        if (ncol > 0 && on_row) {
            std::vector<std::string> names;
            for (int i = 0; i < ncol; ++i) names.emplace_back(sqlite3_column_name(st, i));
            on_row(names);
        }
        std::vector<std::string> row;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            // The rows are stepped through even when nobody wants them, because the statement is
            // complete only at SQLITE_DONE.
            if (!on_row) continue;
            row.clear();
            for (int i = 0; i < ncol; ++i) row.push_back(col_text(st, i));
            on_row(row);
        }
        // Code and message are copied before the finalize and the cache clearing, as later calls
        // on the connection may replace them.
        const int xrc = sqlite3_extended_errcode(db_);
        const std::string msg = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        // The statement may have changed any structure.
        d.clear_cache();
        // Raised after a failed step and after a plain SELECT too; nothing here tries to find out
        // what the statement touched.
        ++d.generation;
        if (rc == SQLITE_DONE) return status::success();
        const int number = error_number_for_sqlite(xrc);
        if (number == err::table_damaged || number == err::file_locked ||
            number == err::record_locked || number == err::read_only ||
            number == err::access_denied) {
            if (d.report_sqlite(xrc, "", op, proc, __LINE__)) continue;
        }
        return status::failure(msg);
    }
}

// ---------------------------------------------------------------- impl hooks

sqlite3* database::impl::sqlite() const {
    // Gives nullptr when the database runs on another engine, so callers must test the result
    // before using the library directly.
    auto* s = dynamic_cast<sqlite_engine*>(eng.get());
    return s ? s->shared_handle() : nullptr;
}

bool database::impl::report_sqlite(int rc, std::string_view table, const std::string& operation,
                                   const char* procedure, int line) {
    // The code is recorded first, so that the report finds this failure and not an earlier one. A
    // true result tells the caller to try again.
    if (auto* s = dynamic_cast<sqlite_engine*>(eng.get())) s->note(rc);
    return report_failure(table, operation, procedure, line);
}

// ---------------------------------------------------------------- opening

namespace {

// Run at every writable open, memory databases included. IF NOT EXISTS leaves tables that are
// there untouched and adds those that are not.
const char* const registry_sql =
    "CREATE TABLE IF NOT EXISTS _orb_tables(name TEXT PRIMARY KEY, member INTEGER NOT NULL "
    "DEFAULT 1);"
    "CREATE TABLE IF NOT EXISTS _orb_fields(tbl TEXT NOT NULL, pos INTEGER NOT NULL, name TEXT "
    "NOT NULL, type TEXT NOT NULL, width INTEGER NOT NULL, decimals INTEGER NOT NULL, PRIMARY "
    "KEY(tbl, pos));"
    "CREATE TABLE IF NOT EXISTS _orb_tags(tbl TEXT NOT NULL, pos INTEGER NOT NULL, name TEXT NOT "
    "NULL, expr TEXT NOT NULL, PRIMARY KEY(tbl, pos));"
    // Tables whose tag indexes a bulk load has dropped and not built yet.
    "CREATE TABLE IF NOT EXISTS _orb_suspended(tbl TEXT PRIMARY KEY);";

// The first bytes of every SQLite database file.
bool header_ok(const std::string& path, bool& exists) {
    // True means only that nothing wrong was seen: a file that cannot be opened also passes, with
    // exists set to false, and the caller decides what that means.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    exists = f != nullptr;
    if (!f) return true;
    char buf[16] = {};
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    if (size == 0) return true;  // a new, empty file
    // The 16 bytes compared are the 15 characters and the string's closing zero, which is part of
    // the file header. 512 bytes is SQLite's smallest page, so a shorter file has been cut off.
    return n == sizeof buf && std::memcmp(buf, "SQLite format 3", 16) == 0 && size >= 512;
}

// The URI of a file, for opening it read-only or immutable.
std::string file_uri(const std::string& path, const char* query) {
    // Bytes outside the plain set are escaped, as a '?', '#' or '%' in a folder name would be read
    // as URI syntax. A space (0x20) gives hex[2] and hex[0], "%20"; a UTF-8 letter is escaped byte
    // by byte.
    static const char hex[] = "0123456789ABCDEF";
    std::string u = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            u += static_cast<char>(c);
        } else {
            u += '%';
            u += hex[c >> 4];
            u += hex[c & 15];
        }
    }
    return u + "?" + query;
}

// Opens a container that cannot be written. A WAL database needs its -shm
// file, which a read-only folder may lack and cannot get: it is then read
// as immutable (what the database file holds; a log left beside it by a
// copy that did not close is not seen). 0 or the SQLite code.
int open_read_only(const std::string& path, sqlite3** db) {
    // The order matters: mode=ro sees the write-ahead log and is preferred; immutable, which
    // ignores the log, is used only when the first way fails.
    for (const char* query : {"mode=ro", "immutable=1"}) {
        int rc =
            sqlite3_open_v2(file_uri(path, query).c_str(), db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        // The first read is what needs the -shm file.
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(*db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return SQLITE_OK;
        // A failed open may still leave a handle, which has to be closed. The slot is then
        // cleared, so the engine's destructor does not close it a second time.
        sqlite3_close_v2(*db);
        *db = nullptr;
        if (std::string_view(query) == "immutable=1") return rc;
    }
    return SQLITE_CANTOPEN;
}

// Expects d.eng to own db already, because the statements and reports go through d. On false the
// error has been reported, and the caller just gives up.
bool setup_connection(database::impl& d, sqlite3* db, const std::string& op) {
    sqlite3_extended_result_codes(db, 1);
    // Set before the first statement, so the schema read below already waits up to five seconds
    // for another copy's lock.
    sqlite3_busy_timeout(db, 5000);
    // Registered before any table is used, since the stored key columns of the tags may call these
    // functions.
    if (register_key_functions(db) != SQLITE_OK) {
        d.report_sqlite(sqlite3_extended_errcode(db), "", op, "database::open", __LINE__);
        return false;
    }
    // The schema read is the cheap check that the file is a sound database.
    if (!d.exec("SELECT count(*) FROM sqlite_master", "", op, "database::open", __LINE__))
        return false;
    // Switching the journal writes to the file, so a read-only container keeps the mode it has; a
    // memory database cannot use WAL.
    if (!d.memory() && !d.read_only) {
        if (!d.exec("PRAGMA journal_mode=WAL", "", op, "database::open", __LINE__)) return false;
        if (!d.exec("PRAGMA synchronous=NORMAL", "", op, "database::open", __LINE__)) return false;
    }
    if (!d.exec("PRAGMA foreign_keys=OFF", "", op, "database::open", __LINE__)) return false;
    // A page cache large enough that a long transaction (an import of a big
    // price list) does not spill the same index pages again and again.
    if (!d.exec("PRAGMA cache_size=-65536", "", op, "database::open", __LINE__)) return false;
    // The registry of stored structures lives in the database itself. A
    // read-only file that lacks it can still be read.
    if (sqlite3_db_readonly(db, "main") != 1) {
        if (!d.exec(registry_sql, "", op, "database::open", __LINE__)) return false;
    }
    return d.exec("SELECT count(*) FROM _orb_tables", "", op, "database::open", __LINE__);
}

}  // namespace

std::string database::container_path(const std::string& data_dir, const std::string& name) {
    return with_slash(data_dir) + name + ".db";
}

std::string database::server_of(const std::string& data_dir, const std::string& name) {
    // The environment variable wins over the file and applies to every container name. It is
    // returned as it stands, without the trimming done below.
    if (const char* env = std::getenv("ORB_DB"); env && *env) return env;
    std::ifstream f(with_slash(data_dir) + name + ".server");
    std::string line;
    // Only the first line counts. A missing or empty file gives "", which makes open_container use
    // the SQLite file.
    if (!f || !std::getline(f, line)) return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

status database::set_server(const std::string& data_dir, const std::string& name,
                            const std::string& conninfo) {
    const std::string path = with_slash(data_dir) + name + ".server";
    if (conninfo.empty()) {
        std::error_code ec;
        // Removing a file that is not there is no error, so clearing an address that was never set
        // succeeds.
        std::filesystem::remove(path, ec);
        return ec ? status::failure(ec.message()) : status::success();
    }
    // Checked before writing, so a refused address leaves the existing file as it was.
    if (server_password_given(conninfo))
        return status::failure(
            "Adres serwera nie może zawierać hasła: podaj je w pliku ~/.pgpass albo w zmiennej "
            "PGPASSWORD");
    return write_file_atomic(path, conninfo + "\n");
}

bool database::container_present(const std::string& data_dir, const std::string& name) {
    // A configured server counts as present without being contacted.
    if (!server_of(data_dir, name).empty()) return true;
    std::error_code ec;
    const std::string path = container_path(data_dir, name);
    // file_size returns a huge number on failure, which would pass the test for > 0; that is why
    // ec is looked at last. An empty file counts as absent, in line with open_container.
    return std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
}

std::unique_ptr<database> database::open_container(const std::string& data_dir,
                                                   const std::string& name, access mode,
                                                   bool create, error_sink& errors) {
    // A server address takes precedence over a local file of the same name, which is then not even
    // looked at.
    if (const std::string server = server_of(data_dir, name); !server.empty()) {
        auto db = open_server(server, name, mode, create, errors);
        if (db) db->impl_->data_dir = with_slash(data_dir);
        return db;
    }
    const std::string op = "OPEN DATABASE " + name;
    // Each attempt builds a new impl and engine. Those of a failed one are destroyed on continue,
    // which closes its connection and lets go of its lock before the next try.
    for (;;) {
        auto d = std::make_unique<impl>();
        d->data_dir = with_slash(data_dir);
        d->name = name;
        d->path = container_path(data_dir, name);
        d->source = d->path;
        d->lock_dir = d->data_dir + name + ".locks/";
        d->mode = mode;
        d->errors = &errors;
        auto fail = [&](int number, file_part part, std::string_view detail) {
            return d->report(number, name, part, detail, op, "database::open_container", __LINE__);
        };

        bool exists = false;
        if (!header_ok(d->path, exists)) {
            if (fail(err::table_damaged, file_part::container, "to nie jest plik bazy danych"))
                continue;
            return nullptr;
        }
        // An empty file is no container: only a caller that creates one may
        // take it for a new one.
        std::error_code size_ec;
        // If the size cannot be read, the result is not 0 and the file is treated as not empty, so
        // the open below has to deal with it.
        const bool empty = exists && std::filesystem::file_size(d->path, size_ec) == 0;
        if ((!exists || empty) && !create) {
            if (fail(err::file_not_found, file_part::container, empty ? "plik jest pusty" : ""))
                continue;
            return nullptr;
        }
        if (exists && !empty && data_folder_read_only(d->data_dir)) {
            // Read as it is: no locks can be taken (nobody can write it from
            // here anyway), nothing is created.
            d->read_only = true;
            auto eng = std::make_unique<sqlite_engine>(d->lock_dir, true);
            // The lock is taken if it can be had, but e is not tested: the engine may hold a null
            // lock, and the open goes on.
            int e = 0;
            eng->hold_container_lock(
                file_lock::try_acquire(d->lock_dir + name + ".db.lock", access::shared, &e));
            // On failure the connection is already closed and the slot null, so the text reported
            // comes from the code alone.
            const int rc = open_read_only(d->path, eng->handle_slot());
            if (rc != SQLITE_OK) {
                if (fail(error_number_for_sqlite(rc), file_part::container, sqlite3_errstr(rc)))
                    continue;
                return nullptr;
            }
            sqlite3* db = eng->handle();
            d->eng = std::move(eng);
            if (!setup_connection(*d, db, op)) return nullptr;
            return std::unique_ptr<database>(new database(std::move(d)));
        }
        std::error_code ec;
        // The error is not tested here: if the folder could not be made, taking the lock in it
        // fails next, and that is reported.
        std::filesystem::create_directories(d->lock_dir, ec);
        auto eng = std::make_unique<sqlite_engine>(d->lock_dir, false);
        int e = 0;
        // Taken before SQLite touches the file, so a copy refused by the lock neither creates nor
        // changes the container.
        auto container_lock = file_lock::try_acquire(d->lock_dir + name + ".db.lock", mode, &e);
        if (!container_lock) {
            if (fail(error_number_for_errno(e), file_part::container, std::strerror(e))) continue;
            return nullptr;
        }
        eng->hold_container_lock(std::move(container_lock));
        // NOMUTEX leaves out SQLite's own locking of the connection, so only one thread at a time
        // may use it. Without create, a file that has vanished since the checks above is not made
        // anew.
        const int flags =
            SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
        sqlite3** slot = eng->handle_slot();
        const int rc = sqlite3_open_v2(d->path.c_str(), slot, flags, nullptr);
        if (rc != SQLITE_OK) {
            const int xrc = *slot ? sqlite3_extended_errcode(*slot) : rc;
            int number = error_number_for_sqlite(xrc);
            // SQLITE_CANTOPEN does not tell the cause. If the file is there, access to it was
            // denied; if it is not and one was to be created, creating it failed.
            if ((xrc & 0xff) == SQLITE_CANTOPEN) {
                struct stat st;
                if (::stat(d->path.c_str(), &st) == 0)
                    number = err::access_denied;
                else if (create)
                    number = err::cannot_create;
            }
            // Copied into a string before the close, which frees the connection's message. The
            // slot is null if SQLite could not even allocate a connection.
            const std::string detail = *slot ? sqlite3_errmsg(*slot) : sqlite3_errstr(rc);
            sqlite3_close_v2(*slot);
            *slot = nullptr;
            if (fail(number, file_part::container, detail)) continue;
            return nullptr;
        }
        // The raw handle is read before the engine is moved into d, after which eng is null.
        sqlite3* db = eng->handle();
        d->eng = std::move(eng);
        if (!setup_connection(*d, db, op)) return nullptr;
        return std::unique_ptr<database>(new database(std::move(d)));
    }
}

std::unique_ptr<database> database::open_memory(error_sink& errors) {
    auto d = std::make_unique<impl>();
    d->name = "TEMP";
    d->errors = &errors;
    d->mode = access::shared;
    // The empty lock folder is what makes try_lock count locks in the process instead of using
    // files.
    auto eng = std::make_unique<sqlite_engine>("", false);
    sqlite3** slot = eng->handle_slot();
    if (sqlite3_open_v2(":memory:", slot, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // There is no second try here, so the report's answer is ignored. A handle left in the
        // slot is closed by the engine's destructor.
        d->report(err::cannot_create, "", file_part::container, *slot ? sqlite3_errmsg(*slot) : "",
                  "OPEN DATABASE :memory:", "database::open_memory", __LINE__);
        return nullptr;
    }
    sqlite3* db = eng->handle();
    d->eng = std::move(eng);
    if (!setup_connection(*d, db, "OPEN DATABASE :memory:")) return nullptr;
    return std::unique_ptr<database>(new database(std::move(d)));
}

}  // namespace orb::store
