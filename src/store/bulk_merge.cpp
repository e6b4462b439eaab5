// The keyed merge of imports: prepared statements of its own, a key map or
// index probes for the lookups, and a fingerprint of the written fields so
// that unchanged records are not rewritten.
#include "store/bulk_merge.h"

#include <cstring>
#include <optional>
#include <unordered_map>

#include "common/codepage.h"
#include "store/database_impl.h"
#include "store/field_codec.h"

namespace orb::store {

namespace {

// A stored cell as SQLite holds it, for binding and for fingerprints.
struct cell {
    int type = SQLITE_NULL;  // SQLITE_NULL, SQLITE_TEXT, SQLITE_FLOAT, SQLITE_INTEGER
    std::string s;
    double d = 0;
    int64_t i = 0;
};

cell stored_cell(const field_def& f, const value& v) {
    cell c;
    switch (f.type) {
        case 'N':
            c.type = SQLITE_FLOAT;
            c.d = std::get<double>(v);
            break;
        case 'D':
        case 'T': {
            auto s = f.type == 'D' ? iso_date(std::get<date_time>(v))
                                   : iso_date_time(std::get<date_time>(v));
            if (s) {
                c.type = SQLITE_TEXT;
                c.s = *s;
            }
            break;
        }
        case 'L':
            c.type = SQLITE_INTEGER;
            c.i = std::get<bool>(v) ? 1 : 0;
            break;
        default:
            c.type = SQLITE_TEXT;
            c.s = std::get<std::string>(v);
    }
    return c;
}

void bind_cell(sqlite3_stmt* st, int idx, const cell& c) {
    switch (c.type) {
        case SQLITE_TEXT:
            sqlite3_bind_text(st, idx, c.s.data(), static_cast<int>(c.s.size()), SQLITE_STATIC);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(st, idx, c.d);
            break;
        case SQLITE_INTEGER:
            sqlite3_bind_int64(st, idx, c.i);
            break;
        default:
            sqlite3_bind_null(st, idx);
    }
}

// Fingerprint of a row of cells: 64-bit FNV-1a over type and content, the
// same whether the cells come from values or from a query.
struct fingerprint {
    uint64_t h = 1469598103934665603ULL;
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t k = 0; k < n; ++k) {
            h ^= b[k];
            h *= 1099511628211ULL;
        }
    }
    void text(const char* p, size_t n) {
        add_type(SQLITE_TEXT);
        bytes(&n, sizeof n);
        bytes(p, n);
    }
    void real(double d) {
        add_type(SQLITE_FLOAT);
        if (d == 0) d = 0;  // -0 and 0 are one value
        bytes(&d, sizeof d);
    }
    void integer(int64_t i) {
        add_type(SQLITE_INTEGER);
        bytes(&i, sizeof i);
    }
    void null() { add_type(SQLITE_NULL); }
    void add_type(int t) {
        const unsigned char b = static_cast<unsigned char>(t);
        bytes(&b, 1);
    }
    void add(const cell& c) {
        switch (c.type) {
            case SQLITE_TEXT:
                text(c.s.data(), c.s.size());
                break;
            case SQLITE_FLOAT:
                real(c.d);
                break;
            case SQLITE_INTEGER:
                integer(c.i);
                break;
            default:
                null();
        }
    }
    void add_column(sqlite3_stmt* st, int i) {
        switch (sqlite3_column_type(st, i)) {
            case SQLITE_TEXT:
                text(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                     static_cast<size_t>(sqlite3_column_bytes(st, i)));
                break;
            case SQLITE_FLOAT:
                real(sqlite3_column_double(st, i));
                break;
            case SQLITE_INTEGER:
                // A REAL column holds its numbers as REAL; an integer here
                // came from raw SQL and compares as the number it is.
                real(static_cast<double>(sqlite3_column_int64(st, i)));
                break;
            default:
                null();
        }
    }
};

struct known {
    int64_t recno = 0;
    uint64_t print = 0;
    double old = 0;
};

}  // namespace

struct bulk_merge::impl {
    database& db;
    database::impl& d;
    merge_spec spec;
    table_def def;
    std::vector<const field_def*> written, inserted;
    int old_into = -1;  // index into written
    std::string key_col, qname;
    bool use_map = false;
    std::unordered_map<std::string, known> map;
    sqlite3_stmt* probe = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* update = nullptr;
    size_t in_batch = 0;
    bool in_tx = false;
    bool broken = false;

    impl(database& b) : db(b), d(b.internals()) {}
    ~impl() {
        for (sqlite3_stmt* st : {probe, insert, update})
            if (st) sqlite3_finalize(st);
    }

    bool prepare(const std::string& sql, sqlite3_stmt** out) {
        for (;;) {
            const int rc = sqlite3_prepare_v3(d.db, sql.c_str(), static_cast<int>(sql.size()),
                                              SQLITE_PREPARE_PERSISTENT, out, nullptr);
            if (rc == SQLITE_OK) return true;
            if (!d.report_sqlite(rc, def.name, "MERGE " + def.name, "bulk_merge::start", __LINE__))
                return false;
        }
    }

    // The columns a lookup reads: recno, the old value's field, the written
    // fields.
    std::string lookup_columns() const {
        std::string s = "recno, " + (spec.old_from.empty() ? std::string("0")
                                                           : quote_ident(upper(spec.old_from)));
        for (const field_def* f : written) s += ", " + quote_ident(f->name);
        return s;
    }

    known from_row(sqlite3_stmt* st, int first) const {
        known k;
        k.recno = sqlite3_column_int64(st, first);
        k.old = sqlite3_column_double(st, first + 1);
        fingerprint fp;
        for (size_t i = 0; i < written.size(); ++i)
            fp.add_column(st, first + 2 + static_cast<int>(i));
        k.print = fp.h;
        return k;
    }

    bool load_map() {
        sqlite3_stmt* st = nullptr;
        if (!prepare("SELECT " + key_col + ", " + lookup_columns() + " FROM " + qname +
                         " WHERE _deleted = 0 ORDER BY " + key_col + ", recno",
                     &st))
            return false;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string prefix = utf8_left(k ? k : "", spec.key_length);
            map.try_emplace(std::move(prefix), from_row(st, 1));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            d.report_sqlite(rc, def.name, "MERGE " + def.name, "bulk_merge::start", __LINE__);
            return false;
        }
        return true;
    }

    std::optional<known> find(const std::string& key, bool& failed) {
        if (use_map) {
            auto it = map.find(key);
            if (it == map.end()) return std::nullopt;
            return it->second;
        }
        for (;;) {
            sqlite3_reset(probe);
            sqlite3_bind_text(probe, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            const std::string end = key + '\xff';  // above every UTF-8 text starting with key
            sqlite3_bind_text(probe, 2, end.data(), static_cast<int>(end.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(probe);
            if (rc == SQLITE_ROW) {
                known k = from_row(probe, 0);
                sqlite3_reset(probe);
                return k;
            }
            sqlite3_reset(probe);
            if (rc == SQLITE_DONE) return std::nullopt;
            if (!d.report_sqlite(rc, def.name, "SEEK '" + key + "'", "bulk_merge::merge",
                                 __LINE__)) {
                failed = true;
                return std::nullopt;
            }
        }
    }

    bool run(sqlite3_stmt* st, const std::string& op) {
        for (;;) {
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc == SQLITE_DONE) return true;
            if (!d.report_sqlite(sqlite3_extended_errcode(d.db), def.name, op, "bulk_merge::merge",
                                 __LINE__))
                return false;
        }
    }

    bool check(const field_def& f, const value& v, cell& out, const std::string& op) {
        checked_value c = check_value(f, v);
        if (!c.v) {
            d.report(err::numeric_overflow, def.name, file_part::data, f.name + ": " + c.reason,
                     op + " " + f.name, "bulk_merge::merge", __LINE__);
            return false;
        }
        out = stored_cell(f, *c.v);
        return true;
    }

    bool open_batch() {
        if (in_tx) return true;
        if (!db.begin()) return false;
        in_tx = true;
        in_batch = 0;
        return true;
    }

    bool close_batch() {
        if (!in_tx) return true;
        in_tx = false;
        return db.commit();
    }
};

bulk_merge::bulk_merge(std::unique_ptr<impl> p) : impl_(std::move(p)) {}

bulk_merge::~bulk_merge() {
    if (impl_) impl_->close_batch();
}

std::unique_ptr<bulk_merge> bulk_merge::start(database& db, merge_spec spec, int64_t expected) {
    auto p = std::make_unique<impl>(db);
    auto def = db.stored_structure(spec.table);
    const std::string op = "MERGE " + upper(spec.table);
    if (!def) {
        p->d.report(err::file_not_found, upper(spec.table), file_part::data, "", op,
                    "bulk_merge::start", __LINE__);
        return nullptr;
    }
    p->def = *def;
    p->qname = quote_ident(p->def.name);
    if (spec.tag < 1 || static_cast<size_t>(spec.tag) > p->def.tags.size()) {
        p->d.report(err::tag_not_found, p->def.name, file_part::index, "", op, "bulk_merge::start",
                    __LINE__);
        return nullptr;
    }
    p->key_col = tag_column(p->def.tags[static_cast<size_t>(spec.tag - 1)].name);
    auto field = [&](const std::string& n) -> const field_def* {
        const field_def* f = p->def.field(n);
        if (!f)
            p->d.report(err_ext::variable_not_found, p->def.name, file_part::data, upper(n),
                        "FIELD " + upper(n), "bulk_merge::start", __LINE__);
        return f;
    };
    for (const auto& n : spec.written) {
        const field_def* f = field(n);
        if (!f) return nullptr;
        if (upper(n) == upper(spec.old_into)) p->old_into = static_cast<int>(p->written.size());
        p->written.push_back(f);
    }
    for (const auto& n : spec.on_insert) {
        const field_def* f = field(n);
        if (!f) return nullptr;
        p->inserted.push_back(f);
    }
    if (!spec.old_from.empty() && !field(spec.old_from)) return nullptr;
    p->spec = std::move(spec);

    // Statements.
    std::string cols, marks, sets;
    for (const field_def* f : p->written) {
        cols += (cols.empty() ? "" : ", ") + quote_ident(f->name);
        marks += marks.empty() ? "?" : ", ?";
        sets += (sets.empty() ? "" : ", ") + quote_ident(f->name) + " = ?";
    }
    for (const field_def* f : p->inserted) {
        cols += (cols.empty() ? "" : ", ") + quote_ident(f->name);
        marks += marks.empty() ? "?" : ", ?";
    }
    if (!p->prepare("INSERT INTO " + p->qname + "(" + cols + ") VALUES (" + marks + ")",
                    &p->insert))
        return nullptr;
    if (!sets.empty() &&
        !p->prepare("UPDATE " + p->qname + " SET " + sets + " WHERE recno = ?", &p->update))
        return nullptr;

    // Lookup strategy: an empty table, or a file that is big against the
    // table, is served from a key map read once; otherwise index probes.
    int64_t live = 0;
    {
        sqlite3_stmt* st = nullptr;
        if (!p->prepare("SELECT count(*) FROM " + p->qname + " WHERE _deleted = 0", &st))
            return nullptr;
        if (sqlite3_step(st) == SQLITE_ROW) live = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    p->use_map = live == 0 || expected * 8 >= live;
    if (p->use_map && live > 0 && !p->load_map()) return nullptr;
    if (!p->use_map &&
        !p->prepare("SELECT " + p->lookup_columns() + " FROM " + p->qname +
                        " WHERE _deleted = 0 AND " + p->key_col + " >= ? AND " + p->key_col +
                        " < ? ORDER BY " + p->key_col + ", recno LIMIT 1",
                    &p->probe))
        return nullptr;
    return std::unique_ptr<bulk_merge>(new bulk_merge(std::move(p)));
}

merge_outcome bulk_merge::merge(const std::string& key, std::vector<value>& values,
                                const std::vector<value>& inserted) {
    impl& m = *impl_;
    if (m.broken) return merge_outcome::ended;
    if (values.size() != m.written.size() || inserted.size() != m.inserted.size())
        return merge_outcome::failed;
    bool failed = false;
    std::optional<known> found = m.find(key, failed);
    if (failed) {
        m.broken = true;
        return merge_outcome::ended;
    }
    // A record added now is blank before its fields are written.
    if (m.old_into >= 0) values[static_cast<size_t>(m.old_into)] = found ? found->old : 0.0;

    const std::string op = found ? "REPLACE" : "APPEND";
    std::vector<cell> cells(values.size());
    fingerprint fp;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!m.check(*m.written[i], values[i], cells[i], op)) return merge_outcome::failed;
        fp.add(cells[i]);
    }
    if (found && found->print == fp.h) return merge_outcome::unchanged;

    std::vector<cell> extra(inserted.size());
    if (!found)
        for (size_t i = 0; i < inserted.size(); ++i)
            if (!m.check(*m.inserted[i], inserted[i], extra[i], op)) return merge_outcome::failed;

    if (!m.open_batch()) {
        m.broken = true;
        return merge_outcome::ended;
    }
    sqlite3_stmt* st = found ? m.update : m.insert;
    int idx = 1;
    for (const cell& c : cells) bind_cell(st, idx++, c);
    if (found)
        sqlite3_bind_int64(st, idx, found->recno);
    else
        for (const cell& c : extra) bind_cell(st, idx++, c);
    if (!m.run(st, op + " " + m.def.name)) {
        sqlite3_clear_bindings(st);
        m.close_batch();
        m.broken = true;
        return merge_outcome::ended;
    }
    sqlite3_clear_bindings(st);
    if (m.use_map) {
        if (found)
            m.map[key].print = fp.h;
        else
            m.map.emplace(key, known{sqlite3_last_insert_rowid(m.d.db), fp.h, 0.0});
    }
    // The old value's field may be among the written ones: keep what it
    // holds now for a later record of the same key.
    if (m.use_map && !m.spec.old_from.empty())
        for (size_t i = 0; i < m.written.size(); ++i)
            if (m.written[i]->name == upper(m.spec.old_from) && cells[i].type == SQLITE_FLOAT)
                m.map[key].old = cells[i].d;
    if (++m.in_batch >= m.spec.batch && !m.close_batch()) {
        m.broken = true;
        return merge_outcome::ended;
    }
    return found ? merge_outcome::changed : merge_outcome::added;
}

bool bulk_merge::finish() {
    return impl_->close_batch();
}

}  // namespace orb::store
