#include "store/server_merge.h"

#include <libpq-fe.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/codepage.h"
#include "store/database_impl.h"
#include "store/field_codec.h"
#include "store/merge_key_map.h"
#include "store/merge_lock.h"
#include "store/pg_copy.h"
#include "store/pg_engine.h"
#include "store/table.h"

namespace orb::store {

namespace {

// The same text of a value as the server gives it back.
stored_text from_server(const field_def& f, const PGresult* r, int row, int col) {
    stored_text t;
    if (PQgetisnull(r, row, col)) {
        t.null = true;
        if (f.type == 'N') t = {false, real_text(0)};
        return t;
    }
    const char* v = PQgetvalue(r, row, col);
    if (f.type == 'N')
        t.s = real_text(std::strtod(v, nullptr));
    else if (f.type == 'L')
        t.s = std::strtoll(v, nullptr, 10) != 0 ? "1" : "0";
    else
        t.s.assign(v, static_cast<size_t>(PQgetlength(r, row, col)));
    return t;
}

struct fingerprint {
    uint64_t h = 1469598103934665603ULL;
    void add(const stored_text& t) {
        const unsigned char mark = t.null ? 0 : 1;
        h = (h ^ mark) * 1099511628211ULL;
        for (unsigned char c : t.s) h = (h ^ c) * 1099511628211ULL;
        h = (h ^ 0xFF) * 1099511628211ULL;  // ends the value
    }
};

}  // namespace

struct server_merge::impl {
    database& db;
    database::impl& d;
    pg_engine& e;
    std::unique_ptr<merge_lock> lock;
    merge_spec spec;
    table_def def;
    std::vector<const field_def*> written, inserted;
    int old_into = -1, old_from_index = -1;
    const field_def* from = nullptr;
    std::string qname, key_col, copy_sql, update_sql, update_old_sql;
    merge_key_map map;
    std::unique_ptr<pg_copy> copy;  // the batch's new records
    int64_t next_recno = 0;
    size_t in_batch = 0;
    bool in_tx = false;
    // A load into an empty table held exclusively: its tag indexes are
    // dropped in the first batch's transaction (which records their absence
    // in the container, database.h) and built again at finish. A copy killed
    // before that first commit leaves them as they were; one killed after it
    // leaves the absence recorded, and the next open builds them.
    std::unique_ptr<table> held;
    bool suspend_pending = false;
    bool indexes_suspended = false;
    bool suspended_in_batch = false;  // by the open batch, not committed yet
    bool broken = false;
    merge_counts pending_counts, committed_counts;

    impl(database& b, pg_engine& eng) : db(b), d(b.internals()), e(eng) {}

    PGconn* c() const { return e.connection(); }

    bool fail(const PGresult* r, const std::string& op) {
        e.note(r);
        d.report_failure(def.name, op, "server_merge", __LINE__);
        return false;
    }

    bool command(const std::string& sql, const std::string& op) {
        PGresult* r = PQexec(c(), sql.c_str());
        const bool ok =
            PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (!ok) fail(r, op);
        PQclear(r);
        return ok;
    }

    bool load_map() {
        std::string cols = key_col + ", recno, " +
                           (from ? quote_ident(from->name) : std::string("0::double precision"));
        for (const field_def* f : written) cols += ", " + quote_ident(f->name);
        cols = pg_engine::folded(cols);
        PGresult* r = PQexec(c(), ("SELECT " + cols + " FROM " + qname +
                                   " WHERE _deleted = 0 ORDER BY " + key_col + ", recno")
                                      .c_str());
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            fail(r, "MERGE " + def.name);
            PQclear(r);
            return false;
        }
        const int n = PQntuples(r);
        map.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            std::string key(PQgetvalue(r, i, 0), static_cast<size_t>(PQgetlength(r, i, 0)));
            if (utf8_length(key) > spec.key_length) key = utf8_left(key, spec.key_length);
            if (map.find(key)) continue;
            merge_known k;
            k.recno = std::strtoll(PQgetvalue(r, i, 1), nullptr, 10);
            k.old = std::strtod(PQgetvalue(r, i, 2), nullptr);
            fingerprint fp;
            for (size_t w = 0; w < written.size(); ++w) {
                const int col = 3 + static_cast<int>(w);
                if (static_cast<int>(w) == old_into)
                    k.kept_old = std::strtod(PQgetvalue(r, i, col), nullptr);
                else
                    fp.add(from_server(*written[w], r, i, col));
            }
            k.print = fp.h;
            map.insert(key, k);
        }
        PQclear(r);
        return true;
    }

    // A batch takes the lock every append to the table takes (the record
    // number function's), so the numbers it gives its records are its own.
    bool open_batch() {
        if (in_tx) return true;
        if (!command("BEGIN", "MERGE " + def.name)) return false;
        in_tx = true;
        in_batch = 0;
        if (suspend_pending) {
            suspend_pending = false;
            indexes_suspended = suspended_in_batch = db.suspend_tag_indexes(def.name);
            if (!indexes_suspended) {
                abandon_batch();
                return false;
            }
        }
        PGresult* r = PQexec(
            c(), ("SELECT pg_advisory_xact_lock(5198402, ('" + qname +
                  "'::regclass::oid::bigint % 2147483647)::integer), (SELECT coalesce(max(recno), "
                  "0) + 1 FROM " +
                  qname + ")")
                     .c_str());
        const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
        if (ok)
            next_recno = std::strtoll(PQgetvalue(r, 0, 1), nullptr, 10);
        else
            fail(r, "MERGE " + def.name);
        PQclear(r);
        if (!ok) abandon_batch();
        return ok;
    }

    // Ends the batch's COPY: every record made so far is stored (or the
    // server's refusal reported).
    bool flush_copy() { return copy->finish(); }

    void settle() {
        committed_counts.added += pending_counts.added;
        committed_counts.changed += pending_counts.changed;
        committed_counts.unchanged += pending_counts.unchanged;
        pending_counts = {};
    }

    void abandon_batch() {
        copy->abandon();
        pending_counts = {};
        if (!in_tx) return;
        in_tx = false;
        PQclear(PQexec(c(), "ROLLBACK"));
        // A suspension of the indexes goes with its batch.
        if (suspended_in_batch) indexes_suspended = suspended_in_batch = false;
    }

    // Builds the suspended indexes again and lets the table go.
    bool end_load() {
        bool ok = true;
        if (indexes_suspended) {
            indexes_suspended = false;
            ok = db.rebuild_tag_indexes(def.name);
        }
        held.reset();
        return ok;
    }

    bool close_batch() {
        if (!in_tx) {
            settle();
            return true;
        }
        if (!flush_copy()) {
            abandon_batch();
            return false;
        }
        in_tx = false;
        const bool suspension = suspended_in_batch;
        suspended_in_batch = false;
        if (!command("COMMIT", "END TRANSACTION")) {
            pending_counts = {};
            if (suspension) indexes_suspended = false;
            return false;
        }
        settle();
        return true;
    }

    void count(merge_outcome o) {
        if (o == merge_outcome::added) ++pending_counts.added;
        if (o == merge_outcome::changed) ++pending_counts.changed;
        if (o == merge_outcome::unchanged) ++pending_counts.unchanged;
        if (!in_tx) settle();
    }

    bool check(const field_def& f, const value& v, stored_text& out, const char* op) {
        checked_value cv = check_value(f, v);
        if (!cv.v) {
            // The error handler may use the database: the connection is
            // given back by the COPY first (the rows sent stay in the batch).
            if (copy->open() && !flush_copy()) {
                abandon_batch();
                broken = true;
                return false;
            }
            d.report(err::numeric_overflow, def.name, file_part::data, f.name + ": " + cv.reason,
                     std::string(op) + " " + f.name, "server_merge::merge", __LINE__);
            return false;
        }
        out = to_stored(f, *cv.v);
        return true;
    }

    bool update(const std::string& sql, const std::vector<const stored_text*>& vals) {
        std::vector<const char*> p;
        for (const stored_text* t : vals) p.push_back(t->null ? nullptr : t->s.c_str());
        PGresult* r = PQexecParams(c(), sql.c_str(), static_cast<int>(p.size()), nullptr, p.data(),
                                   nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) fail(r, "REPLACE " + def.name);
        PQclear(r);
        return ok;
    }
};

server_merge::server_merge(std::unique_ptr<impl> p) : impl_(std::move(p)) {}

server_merge::~server_merge() {
    if (!impl_) return;
    impl_->close_batch();
    impl_->end_load();
}

std::unique_ptr<server_merge> server_merge::start(database& db, merge_spec spec, int64_t expected) {
    database::impl& d = db.internals();
    auto* eng = dynamic_cast<pg_engine*>(d.eng.get());
    if (!eng) return nullptr;
    auto p = std::make_unique<impl>(db, *eng);
    const std::string op = "MERGE " + upper(spec.table);
    auto def = db.stored_structure(spec.table);
    if (!def) {
        d.report(err::file_not_found, upper(spec.table), file_part::data, "", op,
                 "server_merge::start", __LINE__);
        return nullptr;
    }
    p->def = *def;
    p->qname = quote_ident(p->def.name);
    p->lock = merge_lock::acquire(db, p->def.name);
    if (!p->lock) return nullptr;
    if (spec.tag < 1 || static_cast<size_t>(spec.tag) > p->def.tags.size()) {
        d.report(err::tag_not_found, p->def.name, file_part::index, "", op, "server_merge::start",
                 __LINE__);
        return nullptr;
    }
    p->key_col = tag_column(p->def.tags[static_cast<size_t>(spec.tag - 1)].name);
    auto field = [&](const std::string& n) -> const field_def* {
        const field_def* f = p->def.field(n);
        if (!f)
            d.report(err::variable_not_found, p->def.name, file_part::data, upper(n),
                     "FIELD " + upper(n), "server_merge::start", __LINE__);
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
    if (!spec.old_from.empty() && !(p->from = field(spec.old_from))) return nullptr;
    for (size_t i = 0; p->from && i < p->written.size(); ++i)
        if (p->written[i] == p->from) p->old_from_index = static_cast<int>(i);
    p->spec = std::move(spec);

    std::string cols = "recno", sets;
    int n = 0;
    for (const field_def* f : p->written) {
        cols += ", " + quote_ident(f->name);
        sets += (sets.empty() ? "" : ", ") + quote_ident(f->name) + " = $" + std::to_string(++n);
    }
    for (const field_def* f : p->inserted) cols += ", " + quote_ident(f->name);
    p->copy_sql = "COPY " + p->qname + "(" + cols + ") FROM STDIN";
    p->update_sql =
        "UPDATE " + p->qname + " SET " + sets + " WHERE recno = $" + std::to_string(n + 1);
    if (p->old_into >= 0)
        p->update_old_sql = "UPDATE " + p->qname + " SET " +
                            quote_ident(p->written[static_cast<size_t>(p->old_into)]->name) +
                            " = $1 WHERE recno = $2";
    // The server keeps names in lower case (pg_engine.h).
    for (std::string* s :
         {&p->copy_sql, &p->update_sql, &p->update_old_sql, &p->key_col, &p->qname})
        *s = pg_engine::folded(*s);
    impl* m = p.get();
    p->copy = std::make_unique<pg_copy>(
        *eng, p->copy_sql, [m](const PGresult* r) { m->fail(r, "APPEND " + m->def.name); });
    if (!p->load_map()) return nullptr;
    // A big load into an empty table that nobody else has open (on this
    // workstation or another): held exclusively, its indexes built once at
    // the end. When another cursor has it, the indexes are kept up to date.
    if (p->map.size() == 0 && p->spec.bulk_load && expected >= p->spec.bulk_threshold) {
        null_error_sink quiet;  // what it can do without is not reported
        error_sink* handler = d.errors;
        d.errors = &quiet;
        p->held = db.open(p->def.name, access::exclusive);
        d.errors = handler;
        p->suspend_pending = p->held != nullptr;
    }
    return std::unique_ptr<server_merge>(new server_merge(std::move(p)));
}

merge_outcome server_merge::merge(const std::string& key, std::vector<value>& values,
                                  const std::vector<value>& inserted) {
    impl& m = *impl_;
    if (m.broken) return merge_outcome::ended;
    if (values.size() != m.written.size() || inserted.size() != m.inserted.size())
        return merge_outcome::failed;
    merge_known* found = m.map.find(key);
    if (m.old_into >= 0) values[static_cast<size_t>(m.old_into)] = found ? found->old : 0.0;
    const char* op = found ? "REPLACE" : "APPEND";
    std::vector<stored_text> cells(values.size());
    fingerprint fp;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!m.check(*m.written[i], values[i], cells[i], op)) return merge_outcome::failed;
        if (static_cast<int>(i) != m.old_into) fp.add(cells[i]);
    }
    const double new_old =
        m.old_into >= 0 ? std::strtod(cells[static_cast<size_t>(m.old_into)].s.c_str(), nullptr)
                        : 0.0;
    const bool old_same = m.old_into < 0 || (found && found->kept_old == new_old);
    if (found && found->print == fp.h && old_same) {
        m.count(merge_outcome::unchanged);
        return merge_outcome::unchanged;
    }
    const bool only_old = found && found->print == fp.h;
    std::vector<stored_text> extra(inserted.size());
    if (!found)
        for (size_t i = 0; i < inserted.size(); ++i)
            if (!m.check(*m.inserted[i], inserted[i], extra[i], op)) return merge_outcome::failed;
    if (!m.open_batch()) {
        m.broken = true;
        return merge_outcome::ended;
    }
    bool ok = true;
    int64_t recno = 0;
    if (found) {
        // An update may concern a record still waiting in the COPY buffer.
        ok = m.flush_copy();
        const stored_text rec{false, std::to_string(found->recno)};
        if (ok && only_old)
            ok = m.update(m.update_old_sql, {&cells[static_cast<size_t>(m.old_into)], &rec});
        else if (ok) {
            std::vector<const stored_text*> vals;
            for (const stored_text& t : cells) vals.push_back(&t);
            vals.push_back(&rec);
            ok = m.update(m.update_sql, vals);
        }
    } else {
        recno = m.next_recno++;
        m.copy->add_number(recno);
        for (const stored_text& t : cells) m.copy->add(t);
        for (const stored_text& t : extra) m.copy->add(t);
        ok = m.copy->end_row();
    }
    if (!ok) {
        m.abandon_batch();
        m.broken = true;
        return merge_outcome::ended;
    }
    const double old_now =
        m.old_from_index >= 0 && !cells[static_cast<size_t>(m.old_from_index)].null
            ? std::strtod(cells[static_cast<size_t>(m.old_from_index)].s.c_str(), nullptr)
            : (found ? found->old : 0.0);
    if (found) {
        found->print = fp.h;
        found->kept_old = new_old;
        found->old = old_now;
    } else {
        m.map.insert(key, merge_known{recno, fp.h, new_old, old_now});
    }
    const merge_outcome outcome = found ? merge_outcome::changed : merge_outcome::added;
    m.count(outcome);
    if (++m.in_batch >= m.spec.batch && !m.close_batch()) {
        m.broken = true;
        return merge_outcome::ended;
    }
    return outcome;
}

bool server_merge::finish() {
    const bool ok = impl_->close_batch();
    return impl_->end_load() && ok;
}

const merge_counts& server_merge::committed() const {
    return impl_->committed_counts;
}

}  // namespace orb::store
