// The keyed merge of imports: prepared statements of its own, a key map or
// index probes for the lookups, and a fingerprint of the written fields so
// that unchanged records are not rewritten.
#include "store/bulk_merge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_set>

#include "common/codepage.h"
#include "common/rounding.h"
#include "store/database_impl.h"
#include "store/field_codec.h"
#include "store/key_expr.h"
#include "store/merge_key_map.h"
#include "store/merge_lock.h"
#include "store/server_merge.h"
#include "store/sqlite_engine.h"
#include "store/table.h"
#include "store/wal_checkpointer.h"

namespace orb::store {

namespace {

// A stored cell as SQLite holds it, for binding and for fingerprints.
struct cell {
    int type = SQLITE_NULL;  // SQLITE_NULL, SQLITE_TEXT, SQLITE_FLOAT, SQLITE_INTEGER
    std::string s;
    double d = 0;
    int64_t i = 0;
};

cell stored_cell(const field_def& f, value&& v) {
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
            c.s = std::move(std::get<std::string>(v));
    }
    return c;
}

void bind_cell(sqlite3_stmt* st, int idx, const cell& c) {
    switch (c.type) {
        case SQLITE_TEXT:
            // Bound with its terminator when it has no NUL byte inside: the
            // key functions of the generated columns then read the text in
            // place, where SQLite would otherwise copy every text argument
            // only to terminate it.
            sqlite3_bind_text(
                st, idx, c.s.c_str(),
                std::memchr(c.s.data(), 0, c.s.size()) ? static_cast<int>(c.s.size()) : -1,
                SQLITE_STATIC);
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

// Fingerprint of a row of cells: a 64-bit hash over type, length and
// content, the same whether the cells come from values or from a query.
struct fingerprint {
    uint64_t h = 1469598103934665603ULL;
    // Eight bytes at a time, then the tail; each step multiplies and folds
    // the high half down so that every input bit reaches the whole state.
    void mix(uint64_t v) {
        h = (h ^ v) * 0x9E3779B97F4A7C15ULL;
        h ^= h >> 32;
    }
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; n -= 8, b += 8) {
            uint64_t v;
            std::memcpy(&v, b, 8);
            mix(v);
        }
        uint64_t tail = 0;
        for (size_t k = 0; k < n; ++k) tail |= static_cast<uint64_t>(b[k]) << (8 * k);
        mix(tail ^ (static_cast<uint64_t>(n) << 56));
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

// 10 to the power n, exactly for the small n of field widths.
double pow10(int n) {
    double p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// What the merge remembers of a stored record: its number, the fingerprint
// of its written fields except old_into, the value old_into holds, and the
// value of old_from.
using known = merge_known;

// The number of characters of s up to its last non-blank, when that part is
// no longer than width; -1 when it is longer. ASCII text is measured by its
// bytes.
long trimmed_chars(const std::string& s, size_t width, size_t& bytes) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    bytes = n;
    size_t chars = n;
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) {
            chars = utf8_length(std::string_view(s.data(), n));
            break;
        }
    return chars > width ? -1 : static_cast<long>(chars);
}

// 'YYYY-MM-DD' of a valid date, into out (its capacity kept).
void put_iso_date(const date_time& d, std::string& out) {
    out.assign(10, '-');
    auto put = [&](size_t at, int v, int w) {
        for (int i = w - 1; i >= 0; --i, v /= 10)
            out[at + static_cast<size_t>(i)] = static_cast<char>('0' + v % 10);
    };
    put(0, d.year, 4);
    put(5, d.month, 2);
    put(8, d.day, 2);
}

}  // namespace

struct bulk_merge::impl {
    database& db;
    database::impl& d;
    // No other copy merges into the table while this merge runs.
    std::unique_ptr<merge_lock> lock;
    merge_spec spec;
    table_def def;
    std::vector<const field_def*> written, inserted;
    int old_into = -1;  // index into written
    std::string key_col, qname;
    size_t key_width = 0;  // characters of the tag's whole key
    bool use_map = false;
    merge_key_map map;
    known probed;                    // the record the last probe found
    std::string probe_end;           // the probe's upper bound
    std::vector<cell> cells, extra;  // the values of the record being merged
    sqlite3_stmt* probe = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* update_old = nullptr;  // only old_into changes
    int old_from_index = -1;             // into written, when old_from is written too
    // Records whose only change is old_into = old_from are collected and
    // written by one statement per batch (the same file imported again).
    bool defer_old = false;
    sqlite3_stmt* pending_range = nullptr;  // old_into = old_from for a run of records
    std::unordered_set<int64_t> pending;
    std::vector<int64_t> pending_list;
    // A load into an empty table held exclusively: its tag indexes are
    // dropped for the load and built again, sorted, at the end.
    std::unique_ptr<table> held;
    // The indexes are dropped inside the first batch's transaction, so the
    // container records their absence together with the first records.
    bool suspend_pending = false;
    bool indexes_suspended = false;
    bool checks_skipped = false;  // the table's CHECKs are off for the held load
    // Copies the held load's commits into the database file beside it.
    std::unique_ptr<wal_checkpointer> checkpointer;
    size_t in_batch = 0;
    bool in_tx = false;
    bool broken = false;
    // Outcomes of the open batch, and of the batches committed.
    merge_counts pending_counts, committed_counts;

    impl(database& b) : db(b), d(b.internals()) {}
    ~impl() {
        for (sqlite3_stmt* st : {probe, insert, update, update_old, pending_range})
            if (st) sqlite3_finalize(st);
    }

    bool prepare(const std::string& sql, sqlite3_stmt** out) {
        for (;;) {
            const int rc = sqlite3_prepare_v3(d.sqlite(), sql.c_str(), static_cast<int>(sql.size()),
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
        for (size_t i = 0; i < written.size(); ++i) {
            const int col = first + 2 + static_cast<int>(i);
            if (static_cast<int>(i) == old_into)
                k.kept_old = sqlite3_column_double(st, col);
            else
                fp.add_column(st, col);
        }
        k.print = fp.h;
        return k;
    }

    // Reads every live key once. The record a key finds is the first in tag
    // order (key, then record number) among those its prefix starts. When
    // the lookup compares the whole key, records of one key differ only in
    // their numbers, so the table is read in record order, which is far
    // cheaper than walking the index and fetching each record from it.
    bool load_map(int64_t live) {
        const bool whole_key = key_width > 0 && spec.key_length >= key_width;
        sqlite3_stmt* st = nullptr;
        if (!prepare("SELECT " + key_col + ", " + lookup_columns() + " FROM " + qname +
                         " WHERE _deleted = 0 ORDER BY " + (whole_key ? "" : key_col + ", ") +
                         "recno",
                     &st))
            return false;
        map.reserve(static_cast<size_t>(live));
        std::string prefix;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string_view key(k ? k : "",
                                 k ? static_cast<size_t>(sqlite3_column_bytes(st, 0)) : 0);
            // A key of no more bytes than key_length has no more characters either.
            if (!whole_key ||
                (key.size() > spec.key_length && utf8_length(key) > spec.key_length)) {
                prefix = utf8_left(key, spec.key_length);
                key = prefix;
            }
            if (!map.find(key)) map.insert(key, from_row(st, 1));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            d.report_sqlite(rc, def.name, "MERGE " + def.name, "bulk_merge::start", __LINE__);
            return false;
        }
        return true;
    }

    // The record key finds: in the map (the entry itself, which the merge
    // updates) or by a probe (a copy); nullptr when there is none.
    known* find(const std::string& key, bool& failed) {
        if (use_map) return map.find(key);
        probe_end.assign(key).push_back('\xff');  // above every UTF-8 text starting with key
        for (;;) {
            sqlite3_reset(probe);
            sqlite3_bind_text(probe, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(probe, 2, probe_end.data(), static_cast<int>(probe_end.size()),
                              SQLITE_STATIC);
            const int rc = sqlite3_step(probe);
            if (rc == SQLITE_ROW) {
                probed = from_row(probe, 0);
                sqlite3_reset(probe);
                return &probed;
            }
            sqlite3_reset(probe);
            if (rc == SQLITE_DONE) return nullptr;
            if (!d.report_sqlite(rc, def.name, "SEEK '" + key + "'", "bulk_merge::merge",
                                 __LINE__)) {
                failed = true;
                return nullptr;
            }
        }
    }

    // verb: what the statement does, for a report ("APPEND", "REPLACE").
    bool run(sqlite3_stmt* st, const char* verb) {
        for (;;) {
            const int rc = sqlite3_step(st);
            sqlite3_reset(st);
            if (rc == SQLITE_DONE) return true;
            if (!d.report_sqlite(sqlite3_extended_errcode(d.sqlite()), def.name,
                                 std::string(verb) + " " + def.name, "bulk_merge::merge", __LINE__))
                return false;
        }
    }

    // Checks v against f and leaves its stored form in out, whose text
    // buffer is reused from record to record.
    bool check(const field_def& f, const value& v, cell& out, const char* op) {
        // Texts and dates, as every record has them, are checked and stored
        // in place; the rule is check_value's.
        if (f.type == 'C')
            if (const auto* s = std::get_if<std::string>(&v)) {
                size_t bytes = 0;
                if (trimmed_chars(*s, static_cast<size_t>(f.width), bytes) >= 0) {
                    out.type = SQLITE_TEXT;
                    out.s.assign(*s, 0, bytes);
                    return true;
                }
            }
        if (f.type == 'D')
            if (const auto* t = std::get_if<date_time>(&v)) {
                if (t->empty()) {
                    out.type = SQLITE_NULL;
                    return true;
                }
                if (valid_date(*t)) {
                    out.type = SQLITE_TEXT;
                    put_iso_date(*t, out.s);
                    return true;
                }
            }
        // A number well inside its field needs no text form to show that it
        // fits: below half of 10^(integer places - 1) it fits with its sign.
        if (f.type == 'N')
            if (const double* x = std::get_if<double>(&v)) {
                const int places = f.width - (f.decimals > 0 ? f.decimals + 1 : 0);
                if (places >= 2 && places < 16 && std::fabs(*x) < 0.5 * pow10(places - 1)) {
                    out.type = SQLITE_FLOAT;
                    out.d = round_decimals(*x, f.decimals);
                    return true;
                }
            }
        checked_value c = check_value(f, v);
        if (!c.v) {
            d.report(err::numeric_overflow, def.name, file_part::data, f.name + ": " + c.reason,
                     std::string(op) + " " + f.name, "bulk_merge::merge", __LINE__);
            return false;
        }
        out = stored_cell(f, std::move(*c.v));
        return true;
    }

    bool open_batch() {
        if (in_tx) return true;
        if (!db.begin()) return false;
        in_tx = true;
        in_batch = 0;
        if (suspend_pending) {
            suspend_pending = false;
            indexes_suspended = db.suspend_tag_indexes(def.name);
            if (!indexes_suspended) {
                db.rollback();
                in_tx = false;
                return false;
            }
        }
        return true;
    }

    void count(merge_outcome o) {
        switch (o) {
            case merge_outcome::added:
                ++pending_counts.added;
                break;
            case merge_outcome::changed:
                ++pending_counts.changed;
                break;
            case merge_outcome::unchanged:
                ++pending_counts.unchanged;
                break;
            default:
                break;
        }
        // An unchanged record outside a batch writes nothing: it is as good
        // as committed.
        if (!in_tx) settle();
    }

    // The open batch's outcomes join the committed ones.
    void settle() {
        committed_counts.added += pending_counts.added;
        committed_counts.changed += pending_counts.changed;
        committed_counts.unchanged += pending_counts.unchanged;
        pending_counts = {};
    }

    // Undoes the open batch: none of its records stays half written.
    void abandon_batch() {
        pending.clear();
        pending_list.clear();
        pending_counts = {};
        if (!in_tx) return;
        in_tx = false;
        db.rollback();
    }

    // Writes the collected old values, one statement per run of consecutive
    // record numbers (a file imported again comes in record order).
    bool flush_pending() {
        if (pending_list.empty()) return true;
        std::sort(pending_list.begin(), pending_list.end());
        bool ok = true;
        for (size_t i = 0; ok && i < pending_list.size();) {
            size_t j = i + 1;
            while (j < pending_list.size() && pending_list[j] == pending_list[j - 1] + 1) ++j;
            sqlite3_reset(pending_range);
            sqlite3_bind_int64(pending_range, 1, pending_list[i]);
            sqlite3_bind_int64(pending_range, 2, pending_list[j - 1]);
            ok = run(pending_range, "REPLACE");
            i = j;
        }
        pending.clear();
        pending_list.clear();
        return ok;
    }

    bool close_batch() {
        if (!in_tx) {
            settle();
            return true;
        }
        if (!flush_pending()) {
            abandon_batch();
            return false;
        }
        in_tx = false;
        if (!db.commit()) {
            pending_counts = {};
            return false;
        }
        settle();
        return true;
    }

    // Builds the suspended indexes again and lets the table go.
    bool end_load() {
        bool ok = true;
        if (checks_skipped) {
            checks_skipped = false;
            ok = sqlite3_exec(d.sqlite(), "PRAGMA ignore_check_constraints=OFF", nullptr, nullptr,
                              nullptr) == SQLITE_OK;
        }
        if (indexes_suspended) {
            indexes_suspended = false;
            if (checkpointer) checkpointer->stop_bounding();
            ok = db.rebuild_tag_indexes(def.name) && ok;
        }
        checkpointer.reset();
        held.reset();
        return ok;
    }
};

bulk_merge::bulk_merge(std::unique_ptr<impl> p) : impl_(std::move(p)) {}
bulk_merge::bulk_merge(std::unique_ptr<server_merge> s) : server_(std::move(s)) {}

bulk_merge::~bulk_merge() {
    if (!impl_) return;
    impl_->close_batch();
    impl_->end_load();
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
    // The keyed merge below is the SQLite engine's own path; a server has
    // its own (server_merge.h).
    if (!p->d.sqlite()) {
        auto s = server_merge::start(db, std::move(spec), expected);
        return s ? std::unique_ptr<bulk_merge>(new bulk_merge(std::move(s))) : nullptr;
    }
    p->def = *def;
    p->qname = quote_ident(p->def.name);
    // Before anything of the table is read: the keys read below must be
    // those no other copy is adding to.
    p->lock = merge_lock::acquire(db, p->def.name);
    if (!p->lock) return nullptr;
    if (spec.tag < 1 || static_cast<size_t>(spec.tag) > p->def.tags.size()) {
        p->d.report(err::tag_not_found, p->def.name, file_part::index, "", op, "bulk_merge::start",
                    __LINE__);
        return nullptr;
    }
    const tag_def& tag = p->def.tags[static_cast<size_t>(spec.tag - 1)];
    p->key_col = tag_column(tag.name);
    if (auto k = key_expr::parse(tag.expr, p->def)) p->key_width = static_cast<size_t>(k->width());
    auto field = [&](const std::string& n) -> const field_def* {
        const field_def* f = p->def.field(n);
        if (!f)
            p->d.report(err::variable_not_found, p->def.name, file_part::data, upper(n),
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
    const field_def* from = nullptr;
    if (!spec.old_from.empty() && !(from = field(spec.old_from))) return nullptr;
    for (size_t i = 0; from && i < p->written.size(); ++i)
        if (p->written[i] == from) p->old_from_index = static_cast<int>(i);
    p->spec = std::move(spec);
    if (p->old_into >= 0 && from) {
        const field_def* into = p->written[static_cast<size_t>(p->old_into)];
        p->defer_old = from->type == 'N' && into->type == 'N' && from->width == into->width &&
                       from->decimals == into->decimals;
    }
    if (p->defer_old &&
        !p->prepare("UPDATE " + p->qname + " SET " +
                        quote_ident(p->written[static_cast<size_t>(p->old_into)]->name) + " = " +
                        quote_ident(from->name) + " WHERE recno BETWEEN ? AND ?",
                    &p->pending_range))
        return nullptr;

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
    if (p->old_into >= 0 &&
        !p->prepare("UPDATE " + p->qname + " SET " +
                        quote_ident(p->written[static_cast<size_t>(p->old_into)]->name) +
                        " = ? WHERE recno = ?",
                    &p->update_old))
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
    // A big load into an empty table that nobody else has open: hold it
    // exclusively and build its indexes once at the end. When another
    // cursor has it, the load goes on with the indexes kept up to date.
    if (live == 0 && p->spec.bulk_load && expected >= p->spec.bulk_threshold) {
        null_error_sink quiet;  // what it can do without is not reported
        error_sink* handler = p->d.errors;
        p->d.errors = &quiet;
        p->held = db.open(p->def.name, access::exclusive);
        p->d.errors = handler;
        p->suspend_pending = p->held != nullptr;
        // Every value the merge writes has passed check() against its field,
        // the same rule as the width CHECKs of the table, which are the
        // costliest part of an insert; a held load skips the second test.
        // Every other write path checks its values itself as well.
        if (p->held)
            p->checks_skipped = sqlite3_exec(p->d.sqlite(), "PRAGMA ignore_check_constraints=ON",
                                             nullptr, nullptr, nullptr) == SQLITE_OK;
        // The load's commits are checkpointed beside it rather than inside
        // every commit (the log kept to about 16 MB of pages).
        if (p->held) p->checkpointer = wal_checkpointer::start(p->d.sqlite(), 4096);
    }
    if (p->use_map && live == 0)
        p->map.reserve(static_cast<size_t>(std::clamp<int64_t>(expected, 0, 4'000'000)));
    if (p->use_map && live > 0 && !p->load_map(live)) return nullptr;
    p->cells.resize(p->written.size());
    p->extra.resize(p->inserted.size());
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
    if (server_) return server_->merge(key, values, inserted);
    impl& m = *impl_;
    if (m.broken) return merge_outcome::ended;
    if (values.size() != m.written.size() || inserted.size() != m.inserted.size())
        return merge_outcome::failed;
    bool failed = false;
    known* found = m.find(key, failed);
    if (failed) {
        m.broken = true;
        return merge_outcome::ended;
    }
    // A record added now is blank before its fields are written.
    if (m.old_into >= 0) values[static_cast<size_t>(m.old_into)] = found ? found->old : 0.0;

    const char* op = found ? "REPLACE" : "APPEND";
    std::vector<cell>& cells = m.cells;
    fingerprint fp;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!m.check(*m.written[i], values[i], cells[i], op)) return merge_outcome::failed;
        if (static_cast<int>(i) != m.old_into) fp.add(cells[i]);
    }
    const double new_old = m.old_into >= 0 ? cells[static_cast<size_t>(m.old_into)].d : 0.0;
    const bool old_same = m.old_into < 0 || (found && found->kept_old == new_old);
    if (found && found->print == fp.h && old_same) {
        m.count(merge_outcome::unchanged);
        return merge_outcome::unchanged;
    }
    // Only the old value moves (the same file again): one column is written.
    const bool only_old = found && found->print == fp.h;

    std::vector<cell>& extra = m.extra;
    if (!found)
        for (size_t i = 0; i < inserted.size(); ++i)
            if (!m.check(*m.inserted[i], inserted[i], extra[i], op)) return merge_outcome::failed;

    if (!m.open_batch()) {
        m.abandon_batch();
        m.broken = true;
        return merge_outcome::ended;
    }
    // A record collected for the deferred old-value write must get it
    // before the record is written in full.
    if (found && !only_old && m.pending.count(found->recno) && !m.flush_pending()) {
        m.abandon_batch();
        m.broken = true;
        return merge_outcome::ended;
    }
    const bool deferred = only_old && m.defer_old;
    if (deferred) {
        if (m.pending.insert(found->recno).second) m.pending_list.push_back(found->recno);
    } else {
        sqlite3_stmt* st = only_old ? m.update_old : found ? m.update : m.insert;
        int idx = 1;
        if (only_old) {
            sqlite3_bind_double(st, idx++, new_old);
            sqlite3_bind_int64(st, idx, found->recno);
        } else {
            for (const cell& c : cells) bind_cell(st, idx++, c);
            if (found)
                sqlite3_bind_int64(st, idx, found->recno);
            else
                for (const cell& c : extra) bind_cell(st, idx++, c);
        }
        if (!m.run(st, op)) {
            sqlite3_clear_bindings(st);
            m.abandon_batch();
            m.broken = true;
            return merge_outcome::ended;
        }
        sqlite3_clear_bindings(st);
    }
    if (m.use_map) {
        // The old value's field may be among the written ones: keep what it
        // holds now for a later record of the same key.
        const double old_now =
            m.old_from_index >= 0 &&
                    cells[static_cast<size_t>(m.old_from_index)].type == SQLITE_FLOAT
                ? cells[static_cast<size_t>(m.old_from_index)].d
                : (found ? found->old : 0.0);
        if (found) {
            found->print = fp.h;
            found->kept_old = new_old;
            found->old = old_now;
        } else {
            m.map.insert(key,
                         known{sqlite3_last_insert_rowid(m.d.sqlite()), fp.h, new_old, old_now});
        }
    }
    const merge_outcome outcome = found ? merge_outcome::changed : merge_outcome::added;
    m.count(outcome);
    if (++m.in_batch >= m.spec.batch && !m.close_batch()) {
        m.broken = true;
        return merge_outcome::ended;
    }
    return outcome;
}

bool bulk_merge::finish() {
    if (server_) return server_->finish();
    const bool committed = impl_->close_batch();
    return impl_->end_load() && committed;
}

const merge_counts& bulk_merge::committed() const {
    if (server_) return server_->committed();
    return impl_->committed_counts;
}

}  // namespace orb::store
