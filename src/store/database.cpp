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
#include "store/engine.h"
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

// CREATE TABLE for def under sql_name, tag key columns included; nullopt
// when a key expression does not fit the fields.
std::optional<std::string> create_sql(const engine& e, const table_def& def,
                                      const std::string& sql_name) {
    std::string s = "CREATE TABLE " + quote_ident(sql_name) + "(" + e.recno_column_sql(sql_name) +
                    ", _deleted INTEGER NOT NULL DEFAULT 0";
    for (const field_def& f : def.fields) s += ", " + e.column_sql(f);
    for (const tag_def& t : def.tags) {
        auto k = key_expr::parse(t.expr, def);
        if (!k) return std::nullopt;
        s += ", " + e.key_column_sql(tag_column(t.name), k->sql());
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

database::impl::~impl() = default;

// A container on a database server is named by its server's label (host,
// port, database; never a password), not by a CEN.db it does not use.
std::string database::impl::container_file() const {
    if (memory()) return ":memory:";
    return path.starts_with("postgresql://") ? path : name + ".db";
}

bool database::impl::report(int number, std::string_view table, file_part part,
                            std::string_view detail, const std::string& operation,
                            const char* procedure, int line) {
    const std::string file = file_label(table, part, container_file());
    return report_error(*errors, number, error_message(number, file, detail), operation, procedure,
                        line);
}

bool database::impl::report_failure(std::string_view table, const std::string& operation,
                                    const char* procedure, int line) {
    const engine_failure& f = eng->failure();
    if (f.container_full && !memory()) {
        // The file that did not fit is the container itself.
        std::string what = f.detail;
        if (!table.empty()) what = "tabela " + upper(table) + (what.empty() ? "" : ": " + what);
        return report_error(*errors, f.number, error_message(f.number, path, what), operation,
                            procedure, line);
    }
    file_part part = table.empty() ? file_part::container : file_part::data;
    if (f.index && !table.empty()) part = file_part::index;
    return report(f.number, table, part, f.detail, operation, procedure, line);
}

bool database::impl::exec(const std::string& sql, std::string_view table,
                          const std::string& operation, const char* procedure, int line) {
    for (;;) {
        if (eng->exec(sql)) return true;
        if (!report_failure(table, operation, procedure, line)) return false;
    }
}

bool database::impl::run(const std::string& sql, const std::vector<sql_param>& params,
                         const sql_row_fn& on_row, std::string_view table,
                         const std::string& operation, const char* procedure, int line) {
    for (;;) {
        if (eng->run(sql, params, on_row)) return true;
        if (!report_failure(table, operation, procedure, line)) return false;
    }
}

bool database::impl::lock_table(const std::string& table, access m, table_lock_handle& out,
                                const std::string& operation, const char* procedure, int line) {
    for (;;) {
        int e = 0;
        bool without = false;
        out.token = eng->try_lock(lock_kind::table, table, m, &e, &without);
        if (out.token || without) {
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
    h.token.reset();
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

const std::string& database::path() const {
    return impl_->path;
}
const std::string& database::source() const {
    return impl_->source;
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
         const sql_row_fn& on_row, std::string_view table, const std::string& op, const char* proc,
         int line) {
    std::vector<sql_param> ps;
    ps.reserve(params.size());
    for (const std::string& p : params) ps.push_back(sql_param::of_text(p));
    return d.run(sql, ps, on_row, table, op, proc, line);
}

std::string col_text(const sql_row& r, int i) {
    return std::string(r.text(i));
}

std::string structure_problem(const table_def& def);

std::optional<table_def> read_structure(database::impl& d, const std::string& name) {
    bool found = false;
    const std::string op = "READ STRUCTURE " + name;
    if (!run(
            d, "SELECT 1 FROM _orb_tables WHERE name = ?", {name},
            [&](const sql_row&) { found = true; }, name, op, "database::stored_structure",
            __LINE__) ||
        !found)
        return std::nullopt;
    table_def def;
    def.name = name;
    if (!run(
            d, "SELECT name, type, width, decimals FROM _orb_fields WHERE tbl = ? ORDER BY pos",
            {name},
            [&](const sql_row& st) {
                field_def f;
                f.name = col_text(st, 0);
                const std::string t = col_text(st, 1);
                f.type = t.empty() ? 'C' : t[0];
                f.width = static_cast<int>(st.integer(2));
                f.decimals = static_cast<int>(st.integer(3));
                def.fields.push_back(std::move(f));
            },
            name, op, "database::stored_structure", __LINE__))
        return std::nullopt;
    if (!run(
            d, "SELECT name, expr FROM _orb_tags WHERE tbl = ? ORDER BY pos", {name},
            [&](const sql_row& st) {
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
    const auto create = create_sql(*d.eng, new_def, tmp);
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
        d.eng->exec("ROLLBACK TO orb_rebuild; RELEASE orb_rebuild");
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
        [&](const sql_row&) { found = true; }, upper(name), "USED " + std::string(name),
        "database::has_table", __LINE__);
    return found;
}

std::vector<std::string> database::table_names() const {
    std::vector<std::string> out;
    run(
        *impl_, impl_->eng->table_names_sql(), {},
        [&](const sql_row& st) { out.push_back(col_text(st, 0)); }, "", "TABLES",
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
    const auto create = create_sql(*impl_->eng, bare, def.name);
    const bool ok = create && impl_->exec(*create, def.name, op, proc, __LINE__) &&
                    run(*impl_, "INSERT INTO _orb_tables(name, member) VALUES (?, 1)", {def.name},
                        nullptr, def.name, op, proc, __LINE__) &&
                    write_registry(*impl_, bare, op, proc);
    if (!ok) {
        impl_->eng->exec("ROLLBACK TO orb_create; RELEASE orb_create");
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
        impl_->eng->exec("ROLLBACK TO orb_drop");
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
        impl_->eng->exec("ROLLBACK TO orb_rename");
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
        [&](const sql_row& st) { member = st.integer(0) != 0; }, upper(name),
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
    bool ok = run(d, "DELETE FROM _orb_suspended WHERE tbl = ?", {name}, nullptr, name, op, proc,
                  __LINE__);
    if (!build)
        ok = ok && run(d, "INSERT INTO _orb_suspended(tbl) VALUES (?)", {name}, nullptr, name, op,
                       proc, __LINE__);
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
        d.eng->exec("ROLLBACK TO orb_indexes; RELEASE orb_indexes");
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
        d, d.eng->index_names_sql(), {def.name},
        [&](const sql_row& st) {
            const std::string n = col_text(st, 0);
            for (const tag_def& t : def.tags)
                // A server keeps the names in lower case.
                if (upper(n) == upper(def.name + "#" + t.name)) ++present;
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
    if (indexes_complete(d, def) || !d.eng->writable()) return true;
    const char* proc = "database::open";
    if (m == access::exclusive) {
        change_tag_indexes_locked(d, def, true, op, proc);
        return true;
    }
    d.unlock_table(lock);
    {
        null_error_sink quiet;  // what it can do without is not reported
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
    impl_->eng->set_busy_timeout(ms);
}

bool database::has_tag(std::string_view table_in, std::string_view tag) const {
    bool found = false;
    run(
        *impl_, "SELECT 1 FROM _orb_tags WHERE tbl = ? AND name = ?", {upper(table_in), lower(tag)},
        [&](const sql_row&) { found = true; }, upper(table_in), "TAG " + std::string(tag),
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
        return make_cursor_table(*this, std::move(*def), m, std::move(lock));
    }
}

// ---------------------------------------------------------------- statements

status database::exec_sql(std::string_view statement,
                          const std::function<void(const std::vector<std::string>&)>& on_row) {
    return impl_->eng->admin(*impl_, statement, impl_->read_only, on_row);
}

bool database::begin() {
    if (impl_->tx_depth++ > 0) return true;
    if (impl_->exec(impl_->eng->begin_sql(), "", "BEGIN TRANSACTION", "database::begin", __LINE__))
        return true;
    impl_->tx_depth = 0;
    return false;
}

bool database::commit() {
    if (impl_->tx_depth == 0) return false;
    if (--impl_->tx_depth > 0) return true;
    if (impl_->exec("COMMIT", "", "END TRANSACTION", "database::commit", __LINE__)) return true;
    impl_->eng->exec("ROLLBACK");
    return false;
}

bool database::hold_appends(std::string_view table) {
    if (impl_->tx_depth == 0) return false;
    const std::string sql = impl_->eng->hold_appends_sql(upper(table));
    if (sql.empty()) return true;
    return impl_->run(sql, {}, nullptr, upper(table), "LOCK " + upper(table),
                      "database::hold_appends", __LINE__);
}

bool database::rollback() {
    if (impl_->tx_depth == 0) return false;
    impl_->tx_depth = 0;
    // The engine may have rolled the transaction back itself (a full disk,
    // an I/O error): there is nothing left to undo then.
    if (!impl_->eng->in_transaction()) return true;
    return impl_->exec("ROLLBACK", "", "ROLLBACK", "database::rollback", __LINE__);
}

}  // namespace orb::store
