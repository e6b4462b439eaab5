#include "store/repair.h"

#include <algorithm>
#include <memory>

#include "store/table.h"

namespace orb::store {

namespace {

// Collects what the engine reports during the repair and lets it go on.
class collecting_sink : public error_sink {
  public:
    error_action report(const error_info& e) override {
        got.push_back(e);
        return error_action::resume;
    }
    size_t size() const { return got.size(); }
    std::vector<error_info> got;
};

std::string quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

// One record read from the damaged table; false when reading it failed.
bool read_current(table& t, collecting_sink& sink, record& out, bool& deleted) {
    const size_t before = sink.size();
    deleted = t.deleted();
    out = t.current();
    return sink.size() == before;
}

struct copy_state {
    int64_t saved = 0;
    int64_t deleted = 0;
    bool broken = false;  // a read failed somewhere
    bool write_failed = false;
};

// Writes a batch of records into dst in one transaction of its own. Reads
// happen between these transactions, never inside one: once SQLite has met a
// damaged page inside a write transaction, that transaction can no longer
// write.
bool write_batch(database& db, table& dst, std::vector<record>& batch, copy_state& st) {
    if (batch.empty()) return true;
    bool ok = db.begin();
    for (size_t i = 0; ok && i < batch.size(); ++i) ok = dst.append(batch[i]);
    ok = ok && db.commit();
    if (!ok) {
        db.rollback();
        st.write_failed = true;
        return false;
    }
    st.saved += static_cast<int64_t>(batch.size());
    batch.clear();
    return true;
}

constexpr size_t batch_size = 2000;

// Copies the records of src not marked deleted into dst, in record order.
// A read error stops the forward walk; the records after the damaged spot
// are then read walking back from the last record.
copy_state copy_records(database& db, table& src, table& dst, collecting_sink& sink) {
    copy_state st;
    src.set_order(0);
    src.set_show_deleted(true);

    auto step_ok = [&](auto&& move) {
        const size_t before = sink.size();
        move();
        return sink.size() == before;
    };

    std::vector<record> batch;
    int64_t last_forward = 0;
    if (!step_ok([&] { src.go_top(); })) st.broken = true;
    while (!st.broken && !src.eof()) {
        record r;
        bool del = false;
        if (!read_current(src, sink, r, del)) {
            st.broken = true;
            break;
        }
        if (del)
            ++st.deleted;
        else
            batch.push_back(std::move(r));
        last_forward = src.recno();
        if (batch.size() >= batch_size && !write_batch(db, dst, batch, st)) return st;
        if (!step_ok([&] { src.skip(1); })) st.broken = true;
    }
    if (!write_batch(db, dst, batch, st) || !st.broken) return st;

    // Walk back from the end to the damaged spot, then append in record order.
    std::vector<record> tail;
    if (step_ok([&] { src.go_bottom(); })) {
        while (!src.bof() && src.recno() > last_forward) {
            record r;
            bool del = false;
            if (!read_current(src, sink, r, del)) break;
            if (del)
                ++st.deleted;
            else
                tail.push_back(std::move(r));
            if (!step_ok([&] { src.skip(-1); })) break;
        }
    }
    for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
        batch.push_back(std::move(*it));
        if (batch.size() >= batch_size && !write_batch(db, dst, batch, st)) return st;
    }
    write_batch(db, dst, batch, st);
    return st;
}

// Appends every record of the backup to the (empty) table.
bool copy_back(table& from, table& to, int64_t& count) {
    from.set_order(0);
    from.set_show_deleted(false);
    for (from.go_top(); !from.eof(); from.skip(1)) {
        if (!to.append(from.current())) return false;
        ++count;
    }
    return true;
}

std::string last_condition(const collecting_sink& sink) {
    return sink.got.empty() ? std::string() : " (" + sink.got.back().message + ")";
}

std::string literal(const std::string& text) {
    std::string q = "'";
    for (char c : text) {
        if (c == '\'') q += '\'';
        q += c;
    }
    return q + "'";
}

// Rows of a query as texts, without the line of column names.
std::vector<std::vector<std::string>> query(database& db, const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    bool first = true;
    status s = db.exec_sql(sql, [&](const std::vector<std::string>& r) {
        if (!first) rows.push_back(r);
        first = false;
    });
    if (!s) rows.clear();
    return rows;
}

// The statements that create the table and its indexes again, table first,
// as the database itself stores them.
std::vector<std::string> creation_sql(database& db, const std::string& table) {
    std::vector<std::string> out;
    for (const auto& r :
         query(db,
               "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL AND "
               "tbl_name = " +
                   literal(table) + " COLLATE NOCASE ORDER BY type = 'index', rowid"))
        if (r.size() == 1) out.push_back(r[0]);
    return out;
}

// Takes the table and its indexes out of the schema without freeing their
// storage, which damage may keep from being freed; their pages are left
// unused, so nothing damaged is read again. The schema version moves on so
// that every connection reloads the schema.
bool detach_table(database& db, const std::string& table) {
    auto version = query(db, "PRAGMA schema_version");
    if (version.empty() || version[0].empty()) return false;
    const long long next = std::stoll(version[0][0]) + 1;
    bool ok = static_cast<bool>(db.exec_sql("PRAGMA writable_schema = ON", nullptr));
    ok = ok && db.exec_sql("DELETE FROM sqlite_schema WHERE tbl_name = " + literal(table) +
                               " COLLATE NOCASE",
                           nullptr);
    ok = ok && db.exec_sql("PRAGMA schema_version = " + std::to_string(next), nullptr);
    // Switched off whatever happened above: a connection left able to write
    // the schema must not go on as if the detachment had worked.
    const status off = db.exec_sql("PRAGMA writable_schema = OFF", nullptr);
    return ok && off.ok();
}

}  // namespace

bool container_has_table(database* open, const std::string& data_dir, const std::string& container,
                         const std::string& table) {
    if (open) return open->has_table(table);
    collecting_sink sink;
    auto db = database::open_container(data_dir, container, access::shared, false, sink);
    return db && db->has_table(table);
}

repair_outcome repair_table(const std::string& data_dir, const std::string& container,
                            const std::string& table_name, const std::string& backup) {
    repair_outcome out;
    collecting_sink sink;
    std::unique_ptr<database> db;
    auto finish = [&](repair_outcome::kind k, std::string problem) {
        out.what = k;
        out.problem = std::move(problem);
        out.conditions = sink.got;
        return out;
    };
    auto fail = [&](const std::string& what) {
        return finish(repair_outcome::failed, what + last_condition(sink));
    };

    db = database::open_container(data_dir, container, access::shared, false, sink);
    if (!db) return fail("nie można otworzyć bazy danych");
    if (!db->has_table(table_name)) return finish(repair_outcome::no_table, "");
    auto def = db->stored_structure(table_name);
    if (!def) return fail("nie można odczytać struktury tabeli");
    if (db->has_table(backup))
        return finish(repair_outcome::failed, "tabela kopii " + backup + " już istnieje");

    // The table first, so that a table another copy holds is left untouched.
    auto src = db->open(table_name, access::exclusive);
    if (!src) return fail("nie można otworzyć tabeli na wyłączność");

    // 1. The backup: the same fields, no tags, a member of the container.
    table_def bdef;
    bdef.name = backup;
    bdef.fields = def->fields;
    if (!db->create_table(bdef)) return fail("nie można utworzyć tabeli kopii");
    db->set_member(backup, true);
    auto dst = db->open(backup, access::exclusive);
    if (!dst) return fail("nie można otworzyć tabeli kopii");

    // 2. Copy what reads.
    copy_state st = copy_records(*db, *src, *dst, sink);
    out.saved = st.saved;
    if (st.write_failed) return fail("nie można zapisać kopii tabeli");
    out.backup_filled = true;
    if (st.broken) {
        const size_t before = sink.size();
        int64_t total = src->reccount();
        if (sink.size() != before)
            out.unreadable_unknown = true;
        else
            out.unreadable = std::max<int64_t>(0, total - st.saved - st.deleted);
    }

    // 3. Empty the table. When damage keeps it from being emptied (a damaged
    // index or data page cannot even be freed), the table is made again,
    // empty, from the statements that created it and its indexes: the same
    // columns, keys and indexes; the stored structure is unchanged. The table
    // stays open exclusively throughout, so no other copy sees it half done.
    bool remade = false;
    const size_t before_zap = sink.size();
    if (!src->zap()) {
        const bool damaged =
            sink.size() > before_zap && sink.got.back().number == err::table_damaged;
        if (!damaged) return fail("nie można opróżnić tabeli");
        const std::vector<std::string> sql = creation_sql(*db, table_name);
        if (sql.empty() || !detach_table(*db, table_name)) return fail("nie można opróżnić tabeli");
        for (const std::string& statement : sql) {
            status made = db->exec_sql(statement, nullptr);
            if (!made)
                return finish(repair_outcome::failed,
                              "nie można utworzyć tabeli na nowo: " + made.message());
        }
        remade = true;
    }
    if (!src->pack()) return fail("nie można spakować tabeli");

    // 4. Take the records back and rebuild the tags.
    int64_t back = 0;
    if (!db->begin() || !copy_back(*dst, *src, back) || !db->commit()) {
        db->rollback();
        return fail("nie można przepisać rekordów z kopii");
    }
    src.reset();
    dst.reset();
    status s = db->exec_sql("REINDEX " + quoted(table_name), nullptr);
    if (!s) return finish(repair_outcome::failed, "nie można odbudować indeksów: " + s.message());
    // The pages the damaged table left unused go back to the free space;
    // another copy reading the container makes this fail, which is harmless:
    // the pages stay unused and the repaired table is complete either way.
    if (remade) static_cast<void>(db->exec_sql("VACUUM", nullptr));
    return finish(repair_outcome::repaired, "");
}

}  // namespace orb::store
