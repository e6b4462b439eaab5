#include "store/database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/codepage.h"
#include "store/database_impl.h"
#include "store/key_expr.h"
#include "store/table.h"

namespace orb::store {

namespace {

bool valid_name(std::string_view n, size_t max_len) {
    if (n.empty() || n.size() > max_len) return false;
    if (!(std::isalpha(static_cast<unsigned char>(n[0])))) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// Swallows reports while the engine tries something it can do without.
struct silent_sink : error_sink {
    error_action report(const error_info&) override { return error_action::resume; }
};

std::string with_slash(std::string d) {
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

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

// The column definition of a field, with the CHECK that guards its width.
std::string column_sql(const field_def& f) {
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
            const double half = 0.5 / std::pow(10.0, f.decimals);
            const double hi = digits >= 1 ? std::pow(10.0, digits) - half : half;
            const double lo = digits >= 2 ? -(std::pow(10.0, digits - 1) - half) : -half;
            char range[160];
            std::snprintf(range, sizeof range, " < %.17g AND %s > %.17g", hi, c.c_str(), lo);
            return c + " REAL NOT NULL DEFAULT 0 CHECK(typeof(" + c + ")='real' AND " + c + range +
                   ")";
        }
        case 'D':
            return c + " TEXT CHECK(" + c + " IS NULL OR (length(" + c + ")=10 AND " + c +
                   " GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]'))";
        case 'T':
            return c + " TEXT CHECK(" + c + " IS NULL OR (length(" + c + ")=19 AND " + c +
                   " GLOB '[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] "
                   "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]'))";
        case 'L':
            return c + " INTEGER NOT NULL DEFAULT 0 CHECK(" + c + " IN (0,1))";
        default:
            return c + " TEXT NOT NULL DEFAULT '' CHECK(typeof(" + c + ")='text' AND length(" + c +
                   ")<=" + w + ")";
    }
}

// CREATE TABLE for def under sql_name, tag key columns included; nullopt
// when a key expression does not fit the fields.
std::optional<std::string> create_sql(const table_def& def, const std::string& sql_name) {
    std::string s = "CREATE TABLE " + quote_ident(sql_name) +
                    "(recno INTEGER PRIMARY KEY, _deleted INTEGER NOT NULL DEFAULT 0";
    for (const field_def& f : def.fields) s += ", " + column_sql(f);
    for (const tag_def& t : def.tags) {
        auto k = key_expr::parse(t.expr, def);
        if (!k) return std::nullopt;
        s += ", " + tag_column(t.name) + " TEXT GENERATED ALWAYS AS (" + k->sql() + ") STORED";
    }
    return s + ")";
}

std::string index_sql(const std::string& table, const tag_def& t) {
    return "CREATE INDEX " + quote_ident(table + "#" + t.name) + " ON " + quote_ident(table) + "(" +
           tag_column(t.name) + ", recno)";
}

std::string column_list(const table_def& def) {
    std::string s = "recno, _deleted";
    for (const field_def& f : def.fields) s += ", " + quote_ident(f.name);
    return s;
}

}  // namespace

// ---------------------------------------------------------------- impl

database::impl::~impl() {
    clear_cache();
    if (db) sqlite3_close_v2(db);
}

std::string database::impl::container_file() const {
    return memory() ? ":memory:" : name + ".db";
}

sqlite3_stmt* database::impl::prepare(const std::string& sql, int* rc) {
    auto it = stmts.find(sql);
    if (it != stmts.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        *rc = SQLITE_OK;
        return it->second;
    }
    sqlite3_stmt* st = nullptr;
    *rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                             SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (*rc != SQLITE_OK) {
        if (st) sqlite3_finalize(st);
        return nullptr;
    }
    stmts.emplace(sql, st);
    return st;
}

void database::impl::clear_cache() {
    for (auto& [sql, st] : stmts) sqlite3_finalize(st);
    stmts.clear();
}

bool database::impl::report(int number, std::string_view table, file_part part,
                            std::string_view detail, const std::string& operation,
                            const char* procedure, int line) {
    const std::string file = file_label(table, part, container_file());
    return report_error(*errors, number, error_message(number, file, detail), operation, procedure,
                        line);
}

bool database::impl::report_sqlite(int rc, std::string_view table, const std::string& operation,
                                   const char* procedure, int line) {
    const char* detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int number = error_number_for_sqlite(rc, detail ? detail : "");
    // A write the disk had no room for may also come back as an I/O error.
    if ((rc & 0xff) == SQLITE_IOERR && db &&
        error_number_for_errno(sqlite3_system_errno(db)) == err::disk_full)
        number = err::disk_full;
    if (number == err::disk_full && !memory()) {
        // The file that did not fit is the container itself.
        std::string what = detail ? detail : "";
        if (!table.empty()) what = "tabela " + upper(table) + (what.empty() ? "" : ": " + what);
        return report_error(*errors, number, error_message(number, path, what), operation,
                            procedure, line);
    }
    file_part part = table.empty() ? file_part::container : file_part::data;
    if (rc == SQLITE_CORRUPT_INDEX && !table.empty()) part = file_part::index;
    return report(number, table, part, detail ? detail : "", operation, procedure, line);
}

bool database::impl::exec(const std::string& sql, std::string_view table,
                          const std::string& operation, const char* procedure, int line) {
    for (;;) {
        char* msg = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
        sqlite3_free(msg);
        if (rc == SQLITE_OK) return true;
        if (!report_sqlite(sqlite3_extended_errcode(db), table, operation, procedure, line))
            return false;
    }
}

bool database::impl::lock_table(const std::string& table, access m, table_lock_handle& out,
                                const std::string& operation, const char* procedure, int line) {
    for (;;) {
        int e = 0;
        bool ok;
        if (memory()) {
            ok = mem_locks.try_acquire(table, m);
            e = ok ? 0 : EWOULDBLOCK;
        } else {
            out.file = file_lock::try_acquire(lock_dir + table + ".lock", m, &e);
            // A read-only folder may have no lock file to take: nobody
            // writes there, so the table is read without one.
            ok = out.file != nullptr || (read_only && e != EWOULDBLOCK);
        }
        if (ok) {
            out.name = table;
            out.mode = m;
            out.held = true;
            auto& c = open_tables[table];
            (m == access::exclusive ? c.second : c.first)++;
            return true;
        }
        if (!report(error_number_for_errno(e), table, file_part::data, std::strerror(e), operation,
                    procedure, line))
            return false;
    }
}

void database::impl::unlock_table(table_lock_handle& h) {
    if (!h.held) return;
    auto it = open_tables.find(h.name);
    if (it != open_tables.end()) {
        (h.mode == access::exclusive ? it->second.second : it->second.first)--;
        if (it->second.first <= 0 && it->second.second <= 0) open_tables.erase(it);
    }
    if (memory()) mem_locks.release(h.name, h.mode);
    h.file.reset();
    h.held = false;
}

bool database::impl::lock_for_change(const std::string& table, table_lock_handle& guard,
                                     const std::string& operation, const char* procedure,
                                     int line) {
    auto it = open_tables.find(table);
    if (it != open_tables.end() && it->second.second > 0 && it->second.first == 0) return true;
    return lock_table(table, access::exclusive, guard, operation, procedure, line);
}

// ---------------------------------------------------------------- opening

database::database(std::unique_ptr<impl> p) : impl_(std::move(p)) {}
database::~database() = default;

std::string database::container_path(const std::string& data_dir, const std::string& name) {
    return with_slash(data_dir) + name + ".db";
}

namespace {

// The first bytes of every SQLite database file.
bool header_ok(const std::string& path, bool& exists) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    exists = f != nullptr;
    if (!f) return true;
    char buf[16] = {};
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    if (size == 0) return true;  // a new, empty file
    return n == sizeof buf && std::memcmp(buf, "SQLite format 3", 16) == 0 && size >= 512;
}

// The URI of a file, for opening it read-only or immutable.
std::string file_uri(const std::string& path, const char* query) {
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
int open_read_only(database::impl& d) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        int rc =
            sqlite3_open_v2(file_uri(d.path, query).c_str(), &d.db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        // The first read is what needs the -shm file.
        if (rc == SQLITE_OK)
            rc =
                sqlite3_exec(d.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return SQLITE_OK;
        sqlite3_close_v2(d.db);
        d.db = nullptr;
        if (std::string_view(query) == "immutable=1") return rc;
    }
    return SQLITE_CANTOPEN;
}

bool setup_connection(database::impl& d, const std::string& op) {
    sqlite3_extended_result_codes(d.db, 1);
    sqlite3_busy_timeout(d.db, 5000);
    if (register_key_functions(d.db) != SQLITE_OK) {
        d.report_sqlite(sqlite3_extended_errcode(d.db), "", op, "database::open", __LINE__);
        return false;
    }
    // The schema read is the cheap check that the file is a sound database.
    if (!d.exec("SELECT count(*) FROM sqlite_master", "", op, "database::open", __LINE__))
        return false;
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
    if (sqlite3_db_readonly(d.db, "main") != 1) {
        if (!d.exec(registry_sql, "", op, "database::open", __LINE__)) return false;
    }
    return d.exec("SELECT count(*) FROM _orb_tables", "", op, "database::open", __LINE__);
}

}  // namespace

std::unique_ptr<database> database::open_container(const std::string& data_dir,
                                                   const std::string& name, access mode,
                                                   bool create, error_sink& errors) {
    const std::string op = "OPEN DATABASE " + name;
    for (;;) {
        auto d = std::make_unique<impl>();
        d->data_dir = with_slash(data_dir);
        d->name = name;
        d->path = container_path(data_dir, name);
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
            int e = 0;
            d->container_lock =
                file_lock::try_acquire(d->lock_dir + name + ".db.lock", access::shared, &e);
            const int rc = open_read_only(*d);
            if (rc != SQLITE_OK) {
                if (fail(error_number_for_sqlite(rc), file_part::container, sqlite3_errstr(rc)))
                    continue;
                return nullptr;
            }
            if (!setup_connection(*d, op)) return nullptr;
            return std::unique_ptr<database>(new database(std::move(d)));
        }
        std::error_code ec;
        std::filesystem::create_directories(d->lock_dir, ec);
        int e = 0;
        d->container_lock = file_lock::try_acquire(d->lock_dir + name + ".db.lock", mode, &e);
        if (!d->container_lock) {
            if (fail(error_number_for_errno(e), file_part::container, std::strerror(e))) continue;
            return nullptr;
        }
        const int flags =
            SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
        const int rc = sqlite3_open_v2(d->path.c_str(), &d->db, flags, nullptr);
        if (rc != SQLITE_OK) {
            const int xrc = d->db ? sqlite3_extended_errcode(d->db) : rc;
            int number = error_number_for_sqlite(xrc);
            if ((xrc & 0xff) == SQLITE_CANTOPEN) {
                struct stat st;
                if (::stat(d->path.c_str(), &st) == 0)
                    number = err::access_denied;
                else if (create)
                    number = err::cannot_create;
            }
            const std::string detail = d->db ? sqlite3_errmsg(d->db) : sqlite3_errstr(rc);
            sqlite3_close_v2(d->db);
            d->db = nullptr;
            if (fail(number, file_part::container, detail)) continue;
            return nullptr;
        }
        if (!setup_connection(*d, op)) return nullptr;
        return std::unique_ptr<database>(new database(std::move(d)));
    }
}

std::unique_ptr<database> database::open_memory(error_sink& errors) {
    auto d = std::make_unique<impl>();
    d->name = "TEMP";
    d->errors = &errors;
    d->mode = access::shared;
    if (sqlite3_open_v2(":memory:", &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        d->report(err::cannot_create, "", file_part::container, d->db ? sqlite3_errmsg(d->db) : "",
                  "OPEN DATABASE :memory:", "database::open_memory", __LINE__);
        return nullptr;
    }
    if (!setup_connection(*d, "OPEN DATABASE :memory:")) return nullptr;
    return std::unique_ptr<database>(new database(std::move(d)));
}

const std::string& database::path() const {
    return impl_->path;
}
bool database::read_only() const {
    return impl_->read_only;
}

bool data_folder_read_only(const std::string& dir) {
    if (dir.empty()) return false;
    if (::access(dir.c_str(), W_OK) == 0) return false;
    return errno == EACCES || errno == EROFS || errno == EPERM;
}
access database::mode() const {
    return impl_->mode;
}
error_sink& database::errors() const {
    return *impl_->errors;
}

// ---------------------------------------------------------------- registry

namespace {

// Runs a statement with text parameters; on_row sees each row. Failures are
// reported (and retried when the sink says so); false after a failure.
bool run(database::impl& d, const std::string& sql, const std::vector<std::string>& params,
         const std::function<void(sqlite3_stmt*)>& on_row, std::string_view table,
         const std::string& op, const char* proc, int line) {
    for (;;) {
        int rc = SQLITE_OK;
        sqlite3_stmt* st = d.prepare(sql, &rc);
        if (st) {
            for (size_t i = 0; i < params.size(); ++i)
                sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].data(),
                                  static_cast<int>(params[i].size()), SQLITE_TRANSIENT);
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                if (on_row) on_row(st);
            sqlite3_reset(st);
            if (rc == SQLITE_DONE) return true;
        }
        if (!d.report_sqlite(sqlite3_extended_errcode(d.db), table, op, proc, line)) return false;
    }
}

std::string col_text(sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<size_t>(sqlite3_column_bytes(st, i)))
             : std::string();
}

std::string structure_problem(const table_def& def);

std::optional<table_def> read_structure(database::impl& d, const std::string& name) {
    bool found = false;
    const std::string op = "READ STRUCTURE " + name;
    if (!run(
            d, "SELECT 1 FROM _orb_tables WHERE name = ?", {name},
            [&](sqlite3_stmt*) { found = true; }, name, op, "database::stored_structure",
            __LINE__) ||
        !found)
        return std::nullopt;
    table_def def;
    def.name = name;
    if (!run(
            d, "SELECT name, type, width, decimals FROM _orb_fields WHERE tbl = ? ORDER BY pos",
            {name},
            [&](sqlite3_stmt* st) {
                field_def f;
                f.name = col_text(st, 0);
                const std::string t = col_text(st, 1);
                f.type = t.empty() ? 'C' : t[0];
                f.width = sqlite3_column_int(st, 2);
                f.decimals = sqlite3_column_int(st, 3);
                def.fields.push_back(std::move(f));
            },
            name, op, "database::stored_structure", __LINE__))
        return std::nullopt;
    if (!run(
            d, "SELECT name, expr FROM _orb_tags WHERE tbl = ? ORDER BY pos", {name},
            [&](sqlite3_stmt* st) {
                tag_def t;
                t.table = lower(name);
                t.name = col_text(st, 0);
                t.expr = col_text(st, 1);
                def.tags.push_back(std::move(t));
            },
            name, op, "database::stored_structure", __LINE__))
        return std::nullopt;
    // A stored structure that could never have been stored, or a key that
    // does not fit its fields, means the container is damaged.
    const std::string problem = structure_problem(def);
    if (!problem.empty()) {
        d.report(err::table_damaged, name, file_part::data, problem, op,
                 "database::stored_structure", __LINE__);
        return std::nullopt;
    }
    for (const tag_def& t : def.tags) {
        auto k = key_expr::parse(t.expr, def);
        if (!k) {
            d.report(err::table_damaged, name, file_part::index, k.message(), op,
                     "database::stored_structure", __LINE__);
            return std::nullopt;
        }
    }
    return def;
}

// Checks a structure before it is stored; "" when sound, else the reason.
std::string structure_problem(const table_def& def) {
    if (!valid_name(def.name, 64)) return "niepoprawna nazwa tabeli";
    if (def.fields.empty()) return "tabela bez pól";
    if (def.fields.size() > 255) return "za dużo pól";
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const field_def& f = def.fields[i];
        if (!valid_name(f.name, 10) || f.name == "RECNO")
            return "niepoprawna nazwa pola '" + f.name + "'";
        for (size_t j = 0; j < i; ++j)
            if (def.fields[j].name == f.name) return "powtórzone pole '" + f.name + "'";
        switch (f.type) {
            case 'C':
                if (f.width < 1 || f.width > 254) return "zła szerokość pola '" + f.name + "'";
                break;
            case 'N':
                if (f.width < 1 || f.width > 20 || f.decimals < 0 || f.decimals > f.width)
                    return "zła szerokość pola '" + f.name + "'";
                break;
            case 'D':
            case 'T':
            case 'L':
                break;
            default:
                return "nieznany typ pola '" + f.name + "'";
        }
    }
    return {};
}

table_def normalised(table_def def) {
    def.name = upper(def.name);
    for (field_def& f : def.fields) {
        f.name = upper(f.name);
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(f.type)));
        if (f.type == 'D' || f.type == 'T') f.width = 8, f.decimals = 0;
        if (f.type == 'L') f.width = 1, f.decimals = 0;
        if (f.type == 'C') f.decimals = 0;
    }
    for (tag_def& t : def.tags) {
        t.table = lower(def.name);
        t.name = lower(t.name);
    }
    return def;
}

bool write_registry(database::impl& d, const table_def& def, const std::string& op,
                    const char* proc) {
    const std::string& n = def.name;
    if (!run(d, "DELETE FROM _orb_fields WHERE tbl = ?", {n}, nullptr, n, op, proc, __LINE__) ||
        !run(d, "DELETE FROM _orb_tags WHERE tbl = ?", {n}, nullptr, n, op, proc, __LINE__))
        return false;
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const field_def& f = def.fields[i];
        if (!run(d,
                 "INSERT INTO _orb_fields(tbl, pos, name, type, width, decimals) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {n, std::to_string(i + 1), f.name, std::string(1, f.type), std::to_string(f.width),
                  std::to_string(f.decimals)},
                 nullptr, n, op, proc, __LINE__))
            return false;
    }
    for (size_t i = 0; i < def.tags.size(); ++i) {
        if (!run(d, "INSERT INTO _orb_tags(tbl, pos, name, expr) VALUES (?, ?, ?, ?)",
                 {n, std::to_string(i + 1), def.tags[i].name, def.tags[i].expr}, nullptr, n, op,
                 proc, __LINE__))
            return false;
    }
    return true;
}

// Rebuilds a stored table with a new set of tags: a new table with the key
// columns, the records copied over, the old table dropped and the new one
// renamed into place, with its indexes; all in one savepoint.
bool rebuild_with_tags(database::impl& d, const table_def& old_def, const table_def& new_def,
                       const std::string& op, const char* proc) {
    const std::string& n = old_def.name;
    const std::string tmp = "_orb_rebuild";
    d.clear_cache();
    if (!d.exec("SAVEPOINT orb_rebuild", n, op, proc, __LINE__)) return false;
    const std::string cols = column_list(old_def);
    const auto create = create_sql(new_def, tmp);
    const bool ok = d.exec("DROP TABLE IF EXISTS " + quote_ident(tmp), n, op, proc, __LINE__) &&
                    create && d.exec(*create, n, op, proc, __LINE__) &&
                    d.exec("INSERT INTO " + quote_ident(tmp) + "(" + cols + ") SELECT " + cols +
                               " FROM " + quote_ident(n),
                           n, op, proc, __LINE__) &&
                    d.exec("DROP TABLE " + quote_ident(n), n, op, proc, __LINE__) &&
                    d.exec("ALTER TABLE " + quote_ident(tmp) + " RENAME TO " + quote_ident(n), n,
                           op, proc, __LINE__) &&
                    [&] {
                        for (const tag_def& t : new_def.tags)
                            if (!d.exec(index_sql(n, t), n, op, proc, __LINE__)) return false;
                        return true;
                    }() &&
                    write_registry(d, new_def, op, proc);
    if (!ok) {
        sqlite3_exec(d.db, "ROLLBACK TO orb_rebuild; RELEASE orb_rebuild", nullptr, nullptr,
                     nullptr);
        return false;
    }
    ++d.generation;
    return d.exec("RELEASE orb_rebuild", n, op, proc, __LINE__);
}

}  // namespace

bool database::has_table(std::string_view name) const {
    bool found = false;
    run(
        *impl_, "SELECT 1 FROM _orb_tables WHERE name = ?", {upper(name)},
        [&](sqlite3_stmt*) { found = true; }, upper(name), "USED " + std::string(name),
        "database::has_table", __LINE__);
    return found;
}

std::vector<std::string> database::table_names() const {
    std::vector<std::string> out;
    run(
        *impl_, "SELECT name FROM _orb_tables ORDER BY rowid", {},
        [&](sqlite3_stmt* st) { out.push_back(col_text(st, 0)); }, "", "TABLES",
        "database::table_names", __LINE__);
    return out;
}

std::optional<table_def> database::stored_structure(std::string_view name) const {
    return read_structure(*impl_, upper(name));
}

bool database::create_table(const table_def& in) {
    const table_def def = normalised(in);
    const std::string op = "CREATE TABLE " + def.name;
    const char* proc = "database::create_table";
    const std::string problem = structure_problem(def);
    if (!problem.empty()) {
        impl_->report(err::cannot_create, def.name, file_part::data, problem, op, proc, __LINE__);
        return false;
    }
    if (has_table(def.name)) return false;
    table_def bare = def;
    bare.tags.clear();
    impl_->clear_cache();
    if (!impl_->exec("SAVEPOINT orb_create", def.name, op, proc, __LINE__)) return false;
    const auto create = create_sql(bare, def.name);
    const bool ok = create && impl_->exec(*create, def.name, op, proc, __LINE__) &&
                    run(*impl_, "INSERT INTO _orb_tables(name, member) VALUES (?, 1)", {def.name},
                        nullptr, def.name, op, proc, __LINE__) &&
                    write_registry(*impl_, bare, op, proc);
    if (!ok) {
        sqlite3_exec(impl_->db, "ROLLBACK TO orb_create; RELEASE orb_create", nullptr, nullptr,
                     nullptr);
        return false;
    }
    ++impl_->generation;
    return impl_->exec("RELEASE orb_create", def.name, op, proc, __LINE__);
}

bool database::drop_table(std::string_view name_in) {
    const std::string name = upper(name_in);
    const std::string op = "DROP TABLE " + name;
    const char* proc = "database::drop_table";
    if (!has_table(name)) return false;
    impl::table_lock_handle guard;
    if (!impl_->lock_for_change(name, guard, op, proc, __LINE__)) return false;
    impl_->clear_cache();
    bool ok = impl_->exec("SAVEPOINT orb_drop", name, op, proc, __LINE__);
    ok = ok && impl_->exec("DROP TABLE IF EXISTS " + quote_ident(name), name, op, proc, __LINE__);
    for (const char* t : {"_orb_tables WHERE name", "_orb_fields WHERE tbl", "_orb_tags WHERE tbl"})
        ok = ok && run(*impl_, std::string("DELETE FROM ") + t + " = ?", {name}, nullptr, name, op,
                       proc, __LINE__);
    if (!ok)
        sqlite3_exec(impl_->db, "ROLLBACK TO orb_drop", nullptr, nullptr, nullptr);
    else
        ++impl_->generation;
    const bool released = impl_->exec("RELEASE orb_drop", name, op, proc, __LINE__);
    impl_->unlock_table(guard);
    return ok && released;
}

bool database::rename_table(std::string_view from_in, std::string_view to_in) {
    const std::string from = upper(from_in), to = upper(to_in);
    const std::string op = "RENAME TABLE " + from + " TO " + to;
    const char* proc = "database::rename_table";
    auto def = read_structure(*impl_, from);
    if (!def) return false;
    if (!valid_name(to, 64)) {
        impl_->report(err::bad_path, to, file_part::data, "", op, proc, __LINE__);
        return false;
    }
    if (has_table(to)) return false;
    impl::table_lock_handle g1, g2;
    if (!impl_->lock_for_change(from, g1, op, proc, __LINE__)) return false;
    if (!impl_->lock_for_change(to, g2, op, proc, __LINE__)) {
        impl_->unlock_table(g1);
        return false;
    }
    impl_->clear_cache();
    bool ok = impl_->exec("SAVEPOINT orb_rename", from, op, proc, __LINE__);
    for (const tag_def& t : def->tags)
        ok = ok && impl_->exec("DROP INDEX IF EXISTS " + quote_ident(from + "#" + t.name), from, op,
                               proc, __LINE__);
    ok = ok && impl_->exec("ALTER TABLE " + quote_ident(from) + " RENAME TO " + quote_ident(to),
                           from, op, proc, __LINE__);
    for (const tag_def& t : def->tags)
        ok = ok && impl_->exec(index_sql(to, t), to, op, proc, __LINE__);
    for (const char* t : {"_orb_tables SET name = ? WHERE name",
                          "_orb_fields SET tbl = ? WHERE tbl", "_orb_tags SET tbl = ? WHERE tbl"})
        ok = ok && run(*impl_, std::string("UPDATE ") + t + " = ?", {to, from}, nullptr, from, op,
                       proc, __LINE__);
    if (!ok)
        sqlite3_exec(impl_->db, "ROLLBACK TO orb_rename", nullptr, nullptr, nullptr);
    else
        ++impl_->generation;
    const bool released = impl_->exec("RELEASE orb_rename", from, op, proc, __LINE__);
    impl_->unlock_table(g1);
    impl_->unlock_table(g2);
    return ok && released;
}

bool database::is_member(std::string_view name) const {
    bool member = false;
    run(
        *impl_, "SELECT member FROM _orb_tables WHERE name = ?", {upper(name)},
        [&](sqlite3_stmt* st) { member = sqlite3_column_int(st, 0) != 0; }, upper(name),
        "DBC MEMBER " + std::string(name), "database::is_member", __LINE__);
    return member;
}

bool database::set_member(std::string_view name, bool member) {
    if (!has_table(name)) return false;
    return run(*impl_, "UPDATE _orb_tables SET member = ? WHERE name = ?",
               {member ? "1" : "0", upper(name)}, nullptr, upper(name),
               (member ? "ADD TABLE " : "REMOVE TABLE ") + upper(name), "database::set_member",
               __LINE__);
}

bool database::create_tag(std::string_view table_in, const tag_def& tag_in) {
    const std::string name = upper(table_in);
    const std::string tag = lower(tag_in.name);
    const std::string op = "INDEX ON " + tag_in.expr + " TAG " + tag + " (" + name + ")";
    const char* proc = "database::create_tag";
    auto def = read_structure(*impl_, name);
    if (!def) {
        impl_->report(err::file_not_found, name, file_part::data, "", op, proc, __LINE__);
        return false;
    }
    if (!valid_name(tag, 64)) {
        impl_->report(err::cannot_create, name, file_part::index,
                      "niepoprawna nazwa znacznika '" + tag + "'", op, proc, __LINE__);
        return false;
    }
    auto k = key_expr::parse(tag_in.expr, *def);
    if (!k) {
        impl_->report(err::variable_not_found, name, file_part::index, k.message(), op, proc,
                      __LINE__);
        return false;
    }
    for (const tag_def& t : def->tags)
        if (t.name == tag) return false;
    impl::table_lock_handle guard;
    if (!impl_->lock_for_change(name, guard, op, proc, __LINE__)) return false;
    table_def next = *def;
    next.tags.push_back({lower(name), tag, tag_in.expr});
    const bool ok = rebuild_with_tags(*impl_, *def, next, op, proc);
    impl_->unlock_table(guard);
    return ok;
}

bool database::drop_tag(std::string_view table_in, std::string_view tag_in) {
    const std::string name = upper(table_in);
    const std::string tag = lower(tag_in);
    const std::string op = "DELETE TAG " + tag + " (" + name + ")";
    const char* proc = "database::drop_tag";
    auto def = read_structure(*impl_, name);
    if (!def) return false;
    table_def next = *def;
    std::erase_if(next.tags, [&](const tag_def& t) { return t.name == tag; });
    if (next.tags.size() == def->tags.size()) {
        impl_->report(err::tag_not_found, name, file_part::index, tag, op, proc, __LINE__);
        return false;
    }
    impl::table_lock_handle guard;
    if (!impl_->lock_for_change(name, guard, op, proc, __LINE__)) return false;
    const bool ok = rebuild_with_tags(*impl_, *def, next, op, proc);
    impl_->unlock_table(guard);
    return ok;
}

namespace {

// Drops (build false) or builds again (build true) the indexes of a table's
// tags, and records the change in _orb_suspended, in one savepoint: inside a
// caller's transaction the change commits with it, otherwise on its own.
// Shows each tag's sorting text through d.note while it builds.
bool change_tag_indexes_locked(database::impl& d, const table_def& def, bool build,
                               const std::string& op, const char* proc) {
    const std::string& name = def.name;
    d.clear_cache();
    if (!d.exec("SAVEPOINT orb_indexes", name, op, proc, __LINE__)) return false;
    bool ok = run(d,
                  build ? "DELETE FROM _orb_suspended WHERE tbl = ?"
                        : "INSERT OR REPLACE INTO _orb_suspended(tbl) VALUES (?)",
                  {name}, nullptr, name, op, proc, __LINE__);
    for (const tag_def& t : def.tags) {
        ok = ok && d.exec("DROP INDEX IF EXISTS " + quote_ident(name + "#" + t.name), name, op,
                          proc, __LINE__);
        if (build && ok) {
            if (d.note) {
                std::string dir = d.data_dir;
                while (!dir.empty() && dir.back() == ' ') dir.pop_back();
                d.note->wait(lower(name) + " " + t.name +
                             "  Testowanie systemu... S O R TO W A N I "
                             "E... (" +
                             dir + ")");
            }
            ok = d.exec(index_sql(name, t), name, op, proc, __LINE__);
        }
    }
    if (build && d.note) d.note->wait_clear();
    if (!ok) {
        sqlite3_exec(d.db, "ROLLBACK TO orb_indexes; RELEASE orb_indexes", nullptr, nullptr,
                     nullptr);
        return false;
    }
    return d.exec("RELEASE orb_indexes", name, op, proc, __LINE__);
}

bool change_tag_indexes(database& db, database::impl& d, std::string_view table_in, bool build) {
    const std::string name = upper(table_in);
    const std::string op = (build ? "REINDEX " : "DROP INDEXES ") + name;
    const char* proc = build ? "database::rebuild_tag_indexes" : "database::suspend_tag_indexes";
    auto def = db.stored_structure(name);
    if (!def) {
        d.report(err::file_not_found, name, file_part::data, "", op, proc, __LINE__);
        return false;
    }
    database::impl::table_lock_handle guard;
    if (!d.lock_for_change(name, guard, op, proc, __LINE__)) return false;
    const bool ok = change_tag_indexes_locked(d, *def, build, op, proc);
    d.unlock_table(guard);
    return ok;
}

// Whether every tag of def has its index in the database.
bool indexes_complete(database::impl& d, const table_def& def) {
    if (def.tags.empty()) return true;
    size_t present = 0;
    run(
        d, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?", {def.name},
        [&](sqlite3_stmt* st) {
            const std::string n = col_text(st, 0);
            for (const tag_def& t : def.tags)
                if (n == def.name + "#" + t.name) ++present;
        },
        def.name, "USE " + def.name, "database::open", __LINE__);
    return present >= def.tags.size();
}

// A table whose tag indexes are missing (a bulk load that was killed, or a
// disk that filled up while they were built) has them built before it is
// used. That needs the table to itself for a moment: a shared opener
// gives its lock back, builds under an exclusive one when nobody else has
// the table open, and takes its own lock again. When the table cannot be
// had, or the database cannot be written, the table is used as it is: its
// seeks stay right, only slower.
bool restore_indexes(database::impl& d, const table_def& def, access m,
                     database::impl::table_lock_handle& lock, const std::string& op) {
    if (indexes_complete(d, def) || sqlite3_db_readonly(d.db, "main") == 1) return true;
    const char* proc = "database::open";
    if (m == access::exclusive) {
        change_tag_indexes_locked(d, def, true, op, proc);
        return true;
    }
    d.unlock_table(lock);
    {
        silent_sink quiet;
        error_sink* handler = d.errors;
        d.errors = &quiet;
        database::impl::table_lock_handle whole;
        if (d.lock_table(def.name, access::exclusive, whole, op, proc, __LINE__)) {
            d.errors = handler;
            if (!indexes_complete(d, def)) change_tag_indexes_locked(d, def, true, op, proc);
            d.unlock_table(whole);
        }
        d.errors = handler;
    }
    return d.lock_table(def.name, m, lock, op, proc, __LINE__);
}

}  // namespace

bool database::suspend_tag_indexes(std::string_view table) {
    return change_tag_indexes(*this, *impl_, table, false);
}

bool database::rebuild_tag_indexes(std::string_view table) {
    return change_tag_indexes(*this, *impl_, table, true);
}

void database::set_notifier(notifier* note) {
    impl_->note = note;
}

void database::set_busy_timeout(int ms) {
    sqlite3_busy_timeout(impl_->db, ms < 0 ? 0 : ms);
}

bool database::has_tag(std::string_view table_in, std::string_view tag) const {
    bool found = false;
    run(
        *impl_, "SELECT 1 FROM _orb_tags WHERE tbl = ? AND name = ?", {upper(table_in), lower(tag)},
        [&](sqlite3_stmt*) { found = true; }, upper(table_in), "TAG " + std::string(tag),
        "database::has_tag", __LINE__);
    return found;
}

std::unique_ptr<table> database::open(std::string_view name_in, access m) {
    const std::string name = upper(name_in);
    const std::string op =
        std::string("USE ") + name + (m == access::exclusive ? " EXCLUSIVE" : " SHARED");
    const char* proc = "database::open";
    for (;;) {
        auto def = read_structure(*impl_, name);
        if (!def) {
            if (impl_->report(err::file_not_found, name, file_part::data, "", op, proc, __LINE__))
                continue;
            return nullptr;
        }
        impl::table_lock_handle lock;
        if (!impl_->lock_table(name, m, lock, op, proc, __LINE__)) return nullptr;
        if (!restore_indexes(*impl_, *def, m, lock, op)) return nullptr;
        return make_sqlite_table(*this, std::move(*def), m, std::move(lock));
    }
}

// ---------------------------------------------------------------- statements

status database::exec_sql(std::string_view statement,
                          const std::function<void(const std::vector<std::string>&)>& on_row) {
    const char* proc = "database::exec_sql";
    const std::string op(statement);
    for (;;) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(impl_->db, op.c_str(), static_cast<int>(op.size()), &st, &tail);
        if (rc != SQLITE_OK) {
            const std::string msg = sqlite3_errmsg(impl_->db);
            const int number = error_number_for_sqlite(sqlite3_extended_errcode(impl_->db));
            if (st) sqlite3_finalize(st);
            if (number == err::table_damaged || number == err::file_locked) {
                if (impl_->report_sqlite(sqlite3_extended_errcode(impl_->db), "", op, proc,
                                         __LINE__))
                    continue;
            }
            return status::failure(msg);
        }
        if (!st) return status::failure("Puste polecenie SQL");
        if (impl_->read_only && !sqlite3_stmt_readonly(st)) {
            sqlite3_finalize(st);
            return status::failure(read_only_folder_text);
        }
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
            if (!on_row) continue;
            row.clear();
            for (int i = 0; i < ncol; ++i) row.push_back(col_text(st, i));
            on_row(row);
        }
        const int xrc = sqlite3_extended_errcode(impl_->db);
        const std::string msg = sqlite3_errmsg(impl_->db);
        sqlite3_finalize(st);
        // The statement may have changed any structure.
        impl_->clear_cache();
        ++impl_->generation;
        if (rc == SQLITE_DONE) return status::success();
        const int number = error_number_for_sqlite(xrc);
        if (number == err::table_damaged || number == err::file_locked ||
            number == err::record_locked || number == err::read_only ||
            number == err::access_denied) {
            if (impl_->report_sqlite(xrc, "", op, proc, __LINE__)) continue;
        }
        return status::failure(msg);
    }
}

bool database::begin() {
    if (impl_->tx_depth++ > 0) return true;
    if (impl_->exec("BEGIN IMMEDIATE", "", "BEGIN TRANSACTION", "database::begin", __LINE__))
        return true;
    impl_->tx_depth = 0;
    return false;
}

bool database::commit() {
    if (impl_->tx_depth == 0) return false;
    if (--impl_->tx_depth > 0) return true;
    if (impl_->exec("COMMIT", "", "END TRANSACTION", "database::commit", __LINE__)) return true;
    sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool database::rollback() {
    if (impl_->tx_depth == 0) return false;
    impl_->tx_depth = 0;
    // SQLite may have rolled the transaction back itself (a full disk, an
    // I/O error): there is nothing left to undo then.
    if (sqlite3_get_autocommit(impl_->db)) return true;
    return impl_->exec("ROLLBACK", "", "ROLLBACK", "database::rollback", __LINE__);
}

}  // namespace orb::store
