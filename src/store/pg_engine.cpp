/*
 * Runs the store's SQL on one PostgreSQL connection and keeps what belongs to that session:
 * prepared statements, counted advisory locks, the lock timeout and an implicitly opened
 * transaction. run() and exec() first call connected(), which reopens a broken connection and
 * rebuilds the session; run() then goes through execute() with numbered parameters, exec() sends
 * plain text. A failure passes through note(), which turns the result into the store's own error
 * number before the result is cleared. Locks are taken inside the process first and on the server
 * second. open_server() connects, locks the container, checks for the registry and runs
 * setup_sql() before it gives out a database.
 */
#include "store/pg_engine.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/codepage.h"
#include "store/database_impl.h"
#include "store/key_expr.h"

namespace orb::store {

namespace {}  // namespace

std::string pg_engine::folded(const std::string& sql) {
    std::string out = sql;
    bool quoted = false;
    // A doubled quote inside a name flips the flag twice and so leaves it as it was. Single quotes
    // are not looked at, so a quoted name inside a literal, as in '"CLIENTS"'::regclass, is
    // lowered too.
    for (char& c : out) {
        if (c == '"')
            quoted = !quoted;
        else if (quoted && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

namespace {

// "?" marks become $1, $2 ... (shared SQL never has "?" inside a literal).
std::string numbered(const std::string& sql) {
    // WHERE "ID" = ? AND "POS" > ? comes out as WHERE "id" = $1 AND "pos" > $2. The marks are
    // counted from left to right, so the parameters must be given in that order.
    std::string out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (char c : pg_engine::folded(sql)) {
        if (c == '?')
            out += "$" + std::to_string(++n);
        else
            out += c;
    }
    return out;
}

// The text form of a parameter, as execute() sends it. A null gives an empty string here, but
// execute() passes a null pointer in its place, so null and "" stay apart.
std::string param_text(const sql_param& p) {
    switch (p.kind) {
        case sql_param::text:
            return p.s;
        case sql_param::integer:
            return std::to_string(p.i);
        case sql_param::real: {
            // printf writes these as nan and inf; the server's own spellings are given instead.
            if (std::isnan(p.d)) return "NaN";
            if (std::isinf(p.d)) return p.d > 0 ? "Infinity" : "-Infinity";
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", p.d);
            return buf;
        }
        default:
            return {};
    }
}

// A view of one row of a result. It owns nothing: the row, and any string_view from text(), end
// with the PQclear that run() does after its last callback, so a callback must copy what it wants
// to keep.
class pg_row final : public sql_row {
  public:
    pg_row(const PGresult* r, int row) : r_(r), row_(row) {}
    bool null(int i) const override { return PQgetisnull(r_, row_, i) != 0; }
    int64_t integer(int i) const override {
        if (null(i)) return 0;
        const char* v = PQgetvalue(r_, row_, i);
        // A logical column may come back as t/f.
        if (v[0] == 't') return 1;
        if (v[0] == 'f') return 0;
        return std::strtoll(v, nullptr, 10);
    }
    double real(int i) const override {
        if (null(i)) return 0.0;
        const char* v = PQgetvalue(r_, row_, i);
        double d = 0;
        // from_chars reads a decimal point whatever the locale is; strtod is asked only when it
        // refuses the text.
        const auto [end, ec] = std::from_chars(v, v + PQgetlength(r_, row_, i), d);
        return ec == std::errc() ? d : std::strtod(v, nullptr);
    }
    std::string_view text(int i) const override {
        return std::string_view(PQgetvalue(r_, row_, i),
                                static_cast<size_t>(PQgetlength(r_, row_, i)));
    }

  private:
    const PGresult* r_;
    int row_;
};

// A statement succeeds with or without rows. Any other status counts as failure, and so does a
// null result, for which libpq gives a fatal error status.
bool ok_status(const PGresult* r) {
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Holds one lock taken by try_lock() and gives it back when destroyed, on the server first and
// then inside the process. The engine must outlive it, since both references lead into the engine.
// An empty local name means that only the server's lock was taken.
class advisory_lock final : public held_lock {
  public:
    advisory_lock(pg_engine& e, memory_locks& local, std::string local_name, int64_t key,
                  access mode)
        : e_(e), local_(local), local_name_(std::move(local_name)), key_(key), mode_(mode) {}
    ~advisory_lock() override {
        e_.release_advisory(key_, mode_);
        if (!local_name_.empty()) local_.release(local_name_, mode_);
    }

  private:
    pg_engine& e_;
    memory_locks& local_;
    std::string local_name_;
    int64_t key_;
    access mode_;
};

}  // namespace

pg_engine::~pg_engine() {
    if (c_) PQfinish(c_);
}

// Must run before r is cleared and before another statement, since the message may come from r or
// from the connection's last error. A failure without an SQLSTATE is treated as a lost connection,
// the same as a connection whose status is bad.
void pg_engine::note(const PGresult* r) {
    failure_ = {};
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const char* msg = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!msg || !*msg) msg = PQerrorMessage(c_);
    failure_.detail = msg ? msg : "";
    // libpq's own messages run over several lines: the first says it.
    failure_.detail = failure_.detail.substr(0, failure_.detail.find('\n'));
    while (!failure_.detail.empty() &&
           (failure_.detail.back() == '\n' || failure_.detail.back() == ' '))
        failure_.detail.pop_back();
    const bool broken = PQstatus(c_) != CONNECTION_OK;
    if (broken || !state) {
        failure_.number = err::cannot_create;
        failure_.detail = "utracono połączenie z serwerem bazy danych" +
                          (failure_.detail.empty() ? std::string() : ": " + failure_.detail);
        return;
    }
    failure_.number = error_number_for_sqlstate(state);
    // XX002 is PostgreSQL's code for a corrupted index.
    failure_.index = std::strcmp(state, "XX002") == 0;
    failure_.container_full = failure_.number == err::disk_full;
}

// Gives true at once on a working connection. After a reset the new session knows none of the old
// one's prepared statements or settings, so the map is emptied and the timeout set again. The work
// here goes through query(), which does not call connected(), so there is no recursion.
bool pg_engine::connected() {
    if (PQstatus(c_) == CONNECTION_OK) return true;
    PQreset(c_);
    prepared_.clear();
    if (PQstatus(c_) != CONNECTION_OK) return false;
    set_busy_timeout(busy_ms_);
    // The session's locks went with the old connection: take them again.
    for (const auto& [k, n] : held_) {
        const std::string f =
            k.second == access::exclusive ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared";
        // The server counts a session's locks: one taken twice must be unlocked twice. Each is
        // asked for as many times as it was held, and held_ itself is left unchanged, because
        // release_advisory() will count down from it.
        for (int i = 0; i < n; ++i)
            PQclear(query("SELECT " + f + "(" + std::to_string(k.first) + ")"));
    }
    return true;
}

PGresult* pg_engine::query(const std::string& sql) {
    used();
    return PQexec(c_, sql.c_str());
}

// Prepares a statement on its first use and runs it by name afterwards. The map's key is the SQL
// as the caller wrote it, before folding and numbering, so a repeated call skips both. When the
// preparation fails its result is returned in place of the statement's, and run() handles the two
// alike.
PGresult* pg_engine::execute(const std::string& sql, const std::vector<sql_param>& params) {
    used();
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        const std::string name = "orb_s" + std::to_string(++next_statement_);
        PGresult* r = PQprepare(c_, name.c_str(), numbered(sql).c_str(), 0, nullptr);
        if (!ok_status(r)) return r;
        PQclear(r);
        it = prepared_.emplace(sql, name).first;
    }
    std::vector<std::string> texts;
    std::vector<const char*> values;
    texts.reserve(params.size());
    // All texts are made before any pointer to them is taken: values points into these strings,
    // which must neither move nor change until the call is over.
    for (const sql_param& p : params) texts.push_back(param_text(p));
    for (size_t i = 0; i < params.size(); ++i)
        values.push_back(params[i].kind == sql_param::null ? nullptr : texts[i].c_str());
    return PQexecPrepared(c_, it->second.c_str(), static_cast<int>(values.size()), values.data(),
                          nullptr, nullptr, 0);
}

bool pg_engine::run(const std::string& sql, const std::vector<sql_param>& params,
                    const sql_row_fn& on_row) {
    if (!connected()) {
        note(nullptr);
        return false;
    }
    // Inside a transaction a failed statement would end all of it: it gets a
    // savepoint that is given back on success and rolled back on failure.
    const bool wrap = PQtransactionStatus(c_) == PQTRANS_INTRANS;
    if (wrap) {
        PGresult* s = query("SAVEPOINT orb_statement");
        const bool ok = ok_status(s);
        if (!ok) note(s);
        PQclear(s);
        if (!ok) return false;
    }
    PGresult* r = execute(sql, params);
    const bool ok = ok_status(r);
    if (ok && on_row) {
        const int n = PQntuples(r);
        for (int i = 0; i < n; ++i) on_row(pg_row(r, i));
    }
    // The failure is recorded before the rollback below, which would replace the connection's
    // error message with its own.
    if (!ok) note(r);
    PQclear(r);
    if (wrap)
        PQclear(query(ok ? "RELEASE orb_statement"
                         : "ROLLBACK TO SAVEPOINT orb_statement; RELEASE orb_statement"));
    return ok;
}

// Runs SQL text that may hold several commands and takes no parameters. Unlike run() it sets no
// savepoint, so a failure inside a transaction leaves that transaction failed until it is rolled
// back.
bool pg_engine::exec(const std::string& sql_in) {
    if (!connected()) {
        note(nullptr);
        return false;
    }
    // A savepoint outside a transaction opens one, as SQLite's does; its
    // release commits it.
    std::string sql = sql_in;
    if (implicit_.empty() && sql.starts_with("SAVEPOINT ") && !in_transaction()) {
        // What follows "SAVEPOINT " is the name: "SAVEPOINT a" is sent as "BEGIN; SAVEPOINT a",
        // and "a" is remembered until its release.
        implicit_ = sql.substr(10);
        sql = "BEGIN; " + sql;
    } else if (!implicit_.empty()) {
        const std::string release = "RELEASE " + implicit_;
        const size_t at = sql.find(release);
        // The release must end the text. With "a" remembered, "ROLLBACK TO a; RELEASE a" becomes
        // "ROLLBACK TO a; COMMIT", while "RELEASE ab" is left alone because text follows the
        // match.
        if (at != std::string::npos && at + release.size() == sql.size()) {
            sql = sql.substr(0, at) + "COMMIT";
            implicit_.clear();
        }
    }
    PGresult* r = query(folded(sql));
    const bool ok = ok_status(r);
    if (!ok) note(r);
    PQclear(r);
    return ok;
}

void pg_engine::forget_statements() {
    if (prepared_.empty()) return;
    // A failed transaction refuses every command but its end, so DEALLOCATE is not tried there.
    // The map is emptied all the same; statements left on the server do not clash with later ones,
    // because next_statement_ goes on counting and names are not used again.
    if (PQstatus(c_) == CONNECTION_OK && PQtransactionStatus(c_) != PQTRANS_INERROR)
        PQclear(query("DEALLOCATE ALL"));
    prepared_.clear();
}

bool pg_engine::in_transaction() const {
    const PGTransactionStatusType s = PQtransactionStatus(c_);
    // A failed transaction still counts as open: it lasts until a rollback, and a BEGIN would not
    // start a new one.
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void pg_engine::set_busy_timeout(int ms) {
    // The value is kept so that connected() can set it again in a new session. A negative time
    // counts as 0, which is sent as 1 ms.
    busy_ms_ = ms < 0 ? 0 : ms;
    // 0 waits for ever on the server: the shortest wait stands for none.
    PQclear(query("SET lock_timeout = " + std::to_string(busy_ms_ == 0 ? 1 : busy_ms_)));
}

int64_t pg_engine::lock_key(lock_kind kind, const std::string& name) const {
    // FNV-1a over schema, kind and name: copies on one schema agree on it.
    uint64_t h = 1469598103934665603ULL;
    // The \x01 marks keep the parts apart, so that schema "ab" with one name does not give the
    // same text as schema "a" with another. Changing this text changes every key, and copies that
    // build it differently would no longer see each other's locks.
    const std::string text =
        schema_ + '\x01' + (kind == lock_kind::merge ? "merge" : "table") + '\x01' + name;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ULL;
    return static_cast<int64_t>(h);
}

int pg_engine::try_advisory(int64_t key, access mode) {
    if (!connected()) {
        note(nullptr);
        return -1;
    }
    const std::string f =
        mode == access::exclusive ? "pg_try_advisory_lock" : "pg_try_advisory_lock_shared";
    PGresult* r = query("SELECT " + f + "(" + std::to_string(key) + ")");
    int out = -1;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
        out = PQgetvalue(r, 0, 0)[0] == 't' ? 1 : 0;
    else
        note(r);
    PQclear(r);
    // Counted only when taken. connected() reads these counts to take the locks again and
    // release_advisory() counts them down, so a lock taken past this method would be unknown to
    // both.
    if (out == 1) ++held_[{key, mode}];
    return out;
}

// Undoes one successful try_advisory(); a key that is not held is ignored. The count goes down
// even when the connection is broken, so that a later reconnection does not take the lock again.
void pg_engine::release_advisory(int64_t key, access mode) {
    auto it = held_.find({key, mode});
    if (it == held_.end()) return;
    if (--it->second <= 0) held_.erase(it);
    if (PQstatus(c_) != CONNECTION_OK) return;
    const std::string f =
        mode == access::exclusive ? "pg_advisory_unlock" : "pg_advisory_unlock_shared";
    PQclear(query("SELECT " + f + "(" + std::to_string(key) + ")"));
}

bool pg_engine::lock_container(access mode, int* errno_out) {
    // The leading \x01 keeps this key's text apart from that of a table called "container".
    const int got = try_advisory(lock_key(lock_kind::table, "\x01container"), mode);
    *errno_out = got == 0 ? EWOULDBLOCK : got < 0 ? ECONNREFUSED : 0;
    return got == 1;
}

std::unique_ptr<held_lock> pg_engine::try_lock(lock_kind kind, const std::string& name, access mode,
                                               int* errno_out, bool* ok_without) {
    *errno_out = 0;
    *ok_without = false;
    // Openers inside this process: the server does not tell one session's
    // openers apart.
    const std::string local = kind == lock_kind::table ? name : std::string();
    // Asked first because the server lets one session take the same lock again, so a second
    // exclusive opener in this process would be let in. Merge locks have an empty local name and
    // skip this step.
    if (!local.empty() && !local_.try_acquire(local, mode)) {
        *errno_out = EWOULDBLOCK;
        return nullptr;
    }
    const int64_t key = lock_key(kind, name);
    const int got = try_advisory(key, mode);
    if (got == 1) return std::make_unique<advisory_lock>(*this, local_, local, key, mode);
    // Refused by the server: the process's own lock is given back, or later openers here would
    // find the table locked by nobody.
    if (!local.empty()) local_.release(local, mode);
    *errno_out = got == 0 ? EWOULDBLOCK : ECONNREFUSED;
    return nullptr;
}

std::string pg_engine::column_sql(const field_def& f) const {
    const std::string c = quote_ident(f.name);
    switch (f.type) {
        case 'N': {
            // The same range as the SQLite engine's: digits before the point
            // for a positive number, one fewer for a negative one, less half
            // a unit of the last decimal.
            const int digits = f.width - f.decimals - (f.decimals > 0 ? 1 : 0);
            const double half = 0.5 / std::pow(10.0, f.decimals);
            const double hi = digits >= 1 ? std::pow(10.0, digits) - half : half;
            const double lo = digits >= 2 ? -(std::pow(10.0, digits - 1) - half) : -half;
            char range[160];
            std::snprintf(range, sizeof range, " < %.17g AND %s > %.17g", hi, c.c_str(), lo);
            return c + " DOUBLE PRECISION NOT NULL DEFAULT 0 CHECK(" + c + range + ")";
        }
        case 'D':
            // NULL is the empty date, as to_stored() gives it. The pattern checks the form of the
            // text, not the calendar.
            return c + " TEXT CHECK(" + c + " IS NULL OR " + c +
                   " ~ '^[0-9]{4}-[0-1][0-9]-[0-3][0-9]$')";
        case 'T':
            return c + " TEXT CHECK(" + c + " IS NULL OR " + c +
                   " ~ '^[0-9]{4}-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$')";
        case 'L':
            return c + " INTEGER NOT NULL DEFAULT 0 CHECK(" + c + " IN (0,1))";
        default:
            // char_length counts characters, not bytes, so an accented letter uses one place of
            // the width.
            return c + " TEXT NOT NULL DEFAULT '' CHECK(char_length(" + c +
                   ") <= " + std::to_string(f.width) + ")";
    }
}

// The next number is one above the greatest, as in the SQLite engine; the
// function serializes the appends to one table until their transactions end.
// The table is named by its OID (regclass), so a renamed table keeps it.
// The lock orb_next_recno takes for every append to the table.
std::string pg_engine::hold_appends_sql(const std::string& table) const {
    // Must build the same pair of numbers as orb_next_recno in setup_sql(), or the two would not
    // wait for each other. The remainder brings the OID into the range of a signed 32-bit integer,
    // which the two-number form of the lock takes.
    return "SELECT pg_advisory_xact_lock(5198402, ('" + quote_ident(table) +
           "'::regclass::oid::bigint % 2147483647)::integer)";
}

std::string pg_engine::recno_column_sql(const std::string& table) const {
    return "recno BIGINT PRIMARY KEY DEFAULT orb_next_recno('" + quote_ident(table) +
           "'::regclass)";
}

// Runs one statement typed by an administrator. Bad SQL found while preparing comes back at once
// as a failed status. Damage, lock, access and connection failures go to report_failure(), and
// when that gives true the loop starts again, reconnecting if it must. The first call of on_row
// gets the column names, the later ones the rows, with null shown as an empty string.
status pg_engine::admin(database::impl& d, std::string_view statement, bool read_only,
                        const std::function<void(const std::vector<std::string>&)>& on_row) {
    const char* proc = "database::exec_sql";
    const std::string op(statement);
    if (read_only) return status::failure(read_only_folder_text);
    used();
    for (;;) {
        if (!connected()) {
            note(nullptr);
            if (d.report_failure("", op, proc, __LINE__)) continue;
            return status::failure(failure_.detail);
        }
        bool blank = true;
        // Semicolons and white space alone, such as " ; ", make no command.
        for (char ch : op)
            if (ch != ';' && !std::isspace(static_cast<unsigned char>(ch))) blank = false;
        if (blank) return status::failure("Puste polecenie SQL");
        // A prepared statement holds exactly one command.
        PGresult* p = PQprepare(c_, "", op.c_str(), 0, nullptr);
        if (!ok_status(p)) {
            const char* st = PQresultErrorField(p, PG_DIAG_SQLSTATE);
            // State and message are copied out because PQclear frees the fields they point to.
            const std::string state = st ? st : "";
            const std::string msg = PQresultErrorField(p, PG_DIAG_MESSAGE_PRIMARY)
                                        ? PQresultErrorField(p, PG_DIAG_MESSAGE_PRIMARY)
                                        : PQerrorMessage(c_);
            PQclear(p);
            if (state == "42601" && msg.find("multiple commands") != std::string::npos)
                return status::failure("Dozwolone jest tylko jedno polecenie SQL");
            return status::failure(msg);
        }
        PQclear(p);
        PGresult* r = PQexecPrepared(c_, "", 0, nullptr, nullptr, nullptr, 0);
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_TUPLES_OK && on_row) {
            const int ncol = PQnfields(r);
            std::vector<std::string> names;
            for (int i = 0; i < ncol; ++i) names.emplace_back(PQfname(r, i));
            on_row(names);
            std::vector<std::string> row;
            for (int t = 0; t < PQntuples(r); ++t) {
                row.clear();
                for (int i = 0; i < ncol; ++i)
                    row.emplace_back(PQgetvalue(r, t, i),
                                     static_cast<size_t>(PQgetlength(r, t, i)));
                on_row(row);
            }
        }
        const bool ok = s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK;
        if (!ok) note(r);
        PQclear(r);
        // The statement may have changed any structure.
        d.clear_cache();
        ++d.generation;
        if (ok) return status::success();
        const int number = failure_.number;
        if (number == err::table_damaged || number == err::file_locked ||
            number == err::record_locked || number == err::read_only ||
            number == err::access_denied || PQstatus(c_) != CONNECTION_OK) {
            if (d.report_failure("", op, proc, __LINE__)) continue;
        }
        return status::failure(failure_.detail);
    }
}

// ---------------------------------------------------------------- opening

namespace {

// The registry of stored structures and the key functions, made once per
// schema; the advisory lock keeps two copies that start at once from
// making them twice.
std::string setup_sql() {
    // Polish-aware upper case, the same letters as orb::upper: every lower
    // case letter of Latin-1 and Latin Extended-A with its capital.
    std::string from, to;
    // Both strings grow together, one letter each: translate() puts the nth letter of the second
    // in place of the nth of the first, so a letter added to just one would shift all that follow.
    // Letters without a different capital are left out.
    for (char32_t c = 0x61; c <= 0x17F; ++c) {
        const char32_t u = upper_char(c);
        if (u == c) continue;
        utf8_append(from, c);
        utf8_append(to, u);
    }
    // The text functions are IMMUTABLE because the server accepts no others in a generated column,
    // which is how key columns are made. They keep fixed widths: orb_str(3.14159, 6, 2) gives "
    // 3.14", a number too long for its width gives stars, and an empty date gives 10 spaces.
    // orb_pad also cuts, since rpad shortens a longer text. orb_next_recno gives 1 for an empty
    // table and must take its lock before it reads the maximum, or two appends could get the same
    // number.
    return "CREATE TABLE IF NOT EXISTS _orb_tables(name TEXT PRIMARY KEY, member INTEGER NOT NULL "
           "DEFAULT 1, pos BIGSERIAL);"
           "CREATE TABLE IF NOT EXISTS _orb_fields(tbl TEXT NOT NULL, pos INTEGER NOT NULL, name "
           "TEXT NOT NULL, type TEXT NOT NULL, width INTEGER NOT NULL, decimals INTEGER NOT NULL, "
           "PRIMARY KEY(tbl, pos));"
           "CREATE TABLE IF NOT EXISTS _orb_tags(tbl TEXT NOT NULL, pos INTEGER NOT NULL, name "
           "TEXT NOT NULL, expr TEXT NOT NULL, PRIMARY KEY(tbl, pos));"
           "CREATE TABLE IF NOT EXISTS _orb_suspended(tbl TEXT PRIMARY KEY);"
           "CREATE OR REPLACE FUNCTION orb_pad(s TEXT, w INTEGER) RETURNS TEXT LANGUAGE sql "
           "IMMUTABLE PARALLEL SAFE AS $$ SELECT rpad(coalesce(s, ''), greatest(w, 0)) $$;"
           "CREATE OR REPLACE FUNCTION orb_upper(s TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE "
           "PARALLEL SAFE AS $$ SELECT translate(s, '" +
           from + "', '" + to +
           "') $$;"
           "CREATE OR REPLACE FUNCTION orb_str(x DOUBLE PRECISION, w INTEGER, d INTEGER) RETURNS "
           "TEXT LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT CASE WHEN t IS NOT NULL AND "
           "char_length(t) <= w THEN lpad(t, w) ELSE repeat('*', w) END FROM (SELECT CASE WHEN "
           "x IS NULL THEN round(0::numeric, d)::text WHEN x = 'NaN' OR abs(x) >= 1e300 THEN "
           "NULL ELSE round(x::numeric, d)::text END AS t) AS v $$;"
           "CREATE OR REPLACE FUNCTION orb_str(x DOUBLE PRECISION, w INTEGER) RETURNS TEXT "
           "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT orb_str(x, w, 0) $$;"
           "CREATE OR REPLACE FUNCTION orb_str(x DOUBLE PRECISION) RETURNS TEXT LANGUAGE sql "
           "IMMUTABLE PARALLEL SAFE AS $$ SELECT orb_str(x, 10, 0) $$;"
           "CREATE OR REPLACE FUNCTION orb_dtoc(d TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE "
           "PARALLEL SAFE AS $$ SELECT CASE WHEN d IS NULL OR d = '' THEN repeat(' ', 10) ELSE "
           "translate(left(d, 10), '-', '.') END $$;"
           "CREATE OR REPLACE FUNCTION orb_ttoc(t TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE "
           "PARALLEL SAFE AS $$ SELECT CASE WHEN t IS NULL OR t = '' THEN repeat(' ', 19) WHEN "
           "char_length(t) = 10 THEN translate(t, '-', '.') || ' 00:00:00' ELSE translate(t, "
           "'-', '.') END $$;"
           "CREATE OR REPLACE FUNCTION orb_next_recno(t REGCLASS) RETURNS BIGINT LANGUAGE "
           "plpgsql VOLATILE AS $$ DECLARE n BIGINT; BEGIN PERFORM "
           "pg_advisory_xact_lock(5198402, (t::oid::bigint % 2147483647)::integer); EXECUTE "
           "'SELECT coalesce(max(recno), 0) + 1 FROM ' || t::text INTO n; RETURN n; END $$;";
}

}  // namespace

bool database::server_password_given(const std::string& conninfo) {
    char* err = nullptr;
    PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
    if (err) PQfreemem(err);
    // A string libpq cannot parse is only searched for the word, so it may count as having a
    // password when it has none. In a parsed one an empty password counts as not given.
    if (!opts) return conninfo.find("password") != std::string::npos;
    bool given = false;
    for (PQconninfoOption* o = opts; o->keyword; ++o)
        if (std::strcmp(o->keyword, "password") == 0 && o->val && *o->val) given = true;
    PQconninfoFree(opts);
    return given;
}

std::unique_ptr<database> database::open_server(const std::string& conninfo,
                                                const std::string& name, access mode, bool create,
                                                error_sink& errors) {
    const std::string op = "OPEN DATABASE " + name;
    const char* proc = "database::open_server";
    for (;;) {
        // Each attempt starts from a new impl; a retry destroys the former one, and with it the
        // engine and connection it had.
        auto d = std::make_unique<impl>();
        d->name = name;
        d->mode = mode;
        d->errors = &errors;
        PGconn* c = PQconnectdb(conninfo.c_str());
        // The label messages name the database by: host, port and database,
        // never the password.
        std::string label = "postgresql://";
        if (c) {
            const char* h = PQhost(c);
            label += std::string(h && *h ? h : "localhost") + ":" + (PQport(c) ? PQport(c) : "") +
                     "/" + (PQdb(c) ? PQdb(c) : "");
        }
        d->path = label;
        d->source = conninfo;
        if (!c || PQstatus(c) != CONNECTION_OK) {
            std::string detail = c ? PQerrorMessage(c) : "brak pamięci";
            while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' '))
                detail.pop_back();
            // libpq puts its hint on an indented line of its own: one line
            // reads better in a message box and on a terminal.
            for (size_t at; (at = detail.find('\n')) != std::string::npos;) {
                // Each pass replaces one line end and the indent after it with a space, so
                // "refused\n\tIs it running" becomes "refused Is it running" and the loop ends
                // when no line end is left.
                const size_t next = detail.find_first_not_of("\t ", at + 1);
                detail.replace(at, (next == std::string::npos ? detail.size() : next) - at, " ");
            }
            // No engine owns the connection yet, so it is closed by hand here. Once pg_engine is
            // made, its destructor closes it.
            if (c) PQfinish(c);
            if (d->report(err::cannot_create, name, file_part::container,
                          "nie można połączyć się z serwerem bazy danych: " + detail, op, proc,
                          __LINE__))
                continue;
            return nullptr;
        }
        PQsetClientEncoding(c, "UTF8");
        // The server's notices ("... already exists, skipping") are no news
        // for the user; libpq would print them on standard error.
        PQsetNoticeProcessor(
            c, [](void*, const char*) {}, nullptr);
        // current_schema() is null when no schema of the search path exists; "public" then stands
        // in. The name must be known before the engine is made, because it is part of every lock
        // key.
        std::string schema = "public";
        if (PGresult* r = PQexec(c, "SELECT current_schema()")) {
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0))
                schema = PQgetvalue(r, 0, 0);
            PQclear(r);
        }
        auto eng = std::make_unique<pg_engine>(c, schema);
        pg_engine& e = *eng;
        d->eng = std::move(eng);
        e.set_busy_timeout(5000);
        int err_no = 0;
        // Taken before the registry is looked at or made, so a container that another copy holds
        // in a conflicting mode is left untouched.
        if (!e.lock_container(mode, &err_no)) {
            if (d->report(err_no == EWOULDBLOCK ? err::file_locked : err::cannot_create, name,
                          file_part::container, std::strerror(err_no), op, proc, __LINE__))
                continue;
            return nullptr;
        }
        // Whether the registry is there: a database without it holds no
        // container unless this opening creates one.
        bool has_registry = false;
        // to_regclass gives null for a missing table where a plain cast would fail.
        if (PGresult* r = e.query("SELECT to_regclass('_orb_tables') IS NOT NULL")) {
            has_registry = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 &&
                           PQgetvalue(r, 0, 0)[0] == 't';
            PQclear(r);
        }
        if (!has_registry && !create) {
            if (d->report(err::file_not_found, name, file_part::container, "", op, proc, __LINE__))
                continue;
            return nullptr;
        }
        // Runs at every opening, also when the registry exists: IF NOT EXISTS leaves the tables as
        // they are and OR REPLACE renews the functions. All of it is one transaction, so a failure
        // leaves nothing half made, and the ROLLBACK below ends it.
        if (!d->exec("BEGIN; SELECT pg_advisory_xact_lock(5198402, 0); " + setup_sql() + " COMMIT",
                     "", op, proc, __LINE__)) {
            e.exec("ROLLBACK");
            return nullptr;
        }
        return std::unique_ptr<database>(new database(std::move(d)));
    }
}

}  // namespace orb::store
