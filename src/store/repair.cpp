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

// Copies the records of src not marked deleted into dst, in record order.
// A read error stops the forward walk; the records after the damaged spot
// are then read walking back from the last record.
copy_state copy_records(table& src, table& dst, collecting_sink& sink) {
    copy_state st;
    src.set_order(0);
    src.set_show_deleted(true);

    auto step_ok = [&](auto&& move) {
        const size_t before = sink.size();
        move();
        return sink.size() == before;
    };

    int64_t last_forward = 0;
    if (!step_ok([&] { src.go_top(); })) st.broken = true;
    while (!st.broken && !src.eof()) {
        record r;
        bool del = false;
        if (!read_current(src, sink, r, del)) {
            st.broken = true;
            break;
        }
        if (del) {
            ++st.deleted;
        } else if (dst.append(r)) {
            ++st.saved;
        } else {
            st.write_failed = true;
            return st;
        }
        last_forward = src.recno();
        if (!step_ok([&] { src.skip(1); })) st.broken = true;
    }
    if (!st.broken) return st;

    // Walk back from the end to the damaged spot, then append in record order.
    std::vector<record> tail;
    int64_t tail_deleted = 0;
    if (step_ok([&] { src.go_bottom(); })) {
        while (!src.bof() && src.recno() > last_forward) {
            record r;
            bool del = false;
            if (!read_current(src, sink, r, del)) break;
            if (del)
                ++tail_deleted;
            else
                tail.push_back(std::move(r));
            if (!step_ok([&] { src.skip(-1); })) break;
        }
    }
    st.deleted += tail_deleted;
    for (auto it = tail.rbegin(); it != tail.rend(); ++it) {
        if (!dst.append(*it)) {
            st.write_failed = true;
            return st;
        }
        ++st.saved;
    }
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

struct stored_index {
    std::string name;
    std::string sql;  // the statement that creates it again
};

// The table's indexes as the database stores them.
std::vector<stored_index> indexes_of(database& db, const std::string& table) {
    std::vector<stored_index> out;
    for (const auto& r : query(db,
                               "SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND "
                               "sql IS NOT NULL AND tbl_name = " +
                                   literal(table)))
        if (r.size() == 2) out.push_back({r[0], r[1]});
    return out;
}

// Takes an index whose storage cannot even be freed out of the schema; its
// pages stay allocated but unused, so nothing damaged is read again. The
// schema version moves on so that every connection reloads the schema.
bool detach_index(database& db, const std::string& index) {
    auto version = query(db, "PRAGMA schema_version");
    if (version.empty() || version[0].empty()) return false;
    const long long next = std::stoll(version[0][0]) + 1;
    bool ok = static_cast<bool>(db.exec_sql("PRAGMA writable_schema = ON", nullptr));
    ok = ok &&
         db.exec_sql("DELETE FROM sqlite_schema WHERE type = 'index' AND name = " + literal(index),
                     nullptr);
    ok = ok && db.exec_sql("PRAGMA schema_version = " + std::to_string(next), nullptr);
    db.exec_sql("PRAGMA writable_schema = OFF", nullptr);
    return ok;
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
    // Indexes taken away to empty the table; a repair that stops puts them
    // back as well as it can.
    std::vector<stored_index> removed;
    auto finish = [&](repair_outcome::kind k, std::string problem) {
        if (k != repair_outcome::repaired && db)
            for (const stored_index& ix : removed) db->exec_sql(ix.sql, nullptr);
        out.what = k;
        out.problem = std::move(problem);
        out.conditions = sink.got;
        return out;
    };

    db = database::open_container(data_dir, container, access::shared, false, sink);
    if (!db)
        return finish(repair_outcome::failed,
                      "nie można otworzyć bazy danych" + last_condition(sink));
    if (!db->has_table(table_name)) return finish(repair_outcome::no_table, "");
    auto def = db->stored_structure(table_name);
    if (!def)
        return finish(repair_outcome::failed,
                      "nie można odczytać struktury tabeli" + last_condition(sink));
    if (db->has_table(backup))
        return finish(repair_outcome::failed, "tabela kopii " + backup + " już istnieje");

    // The table first, so that a table another copy holds is left untouched.
    auto src = db->open(table_name, access::exclusive);
    if (!src)
        return finish(repair_outcome::failed,
                      "nie można otworzyć tabeli na wyłączność" + last_condition(sink));
    // 1. The backup: the same fields, no tags, a member of the container.
    table_def bdef;
    bdef.name = backup;
    bdef.fields = def->fields;
    if (!db->create_table(bdef))
        return finish(repair_outcome::failed,
                      "nie można utworzyć tabeli kopii" + last_condition(sink));
    db->set_member(backup, true);

    auto dst = db->open(backup, access::exclusive);
    if (!dst)
        return finish(repair_outcome::failed,
                      "nie można otworzyć tabeli kopii" + last_condition(sink));

    // 2. Copy what reads.
    if (!db->begin())
        return finish(repair_outcome::failed, "nie można rozpocząć zapisu" + last_condition(sink));
    copy_state st = copy_records(*src, *dst, sink);
    if (st.write_failed || !db->commit()) {
        db->rollback();
        return finish(repair_outcome::failed,
                      "nie można zapisać kopii tabeli" + last_condition(sink));
    }
    out.saved = st.saved;
    out.backup_filled = true;
    if (st.broken) {
        const size_t before = sink.size();
        int64_t total = src->reccount();
        if (sink.size() != before)
            out.unreadable_unknown = true;
        else
            out.unreadable = std::max<int64_t>(0, total - st.saved - st.deleted);
    }

    // 3. Empty the table. When its damaged indexes keep it from being emptied,
    // they are dropped (or, when even that fails, taken out of the schema)
    // and created again from their stored definitions after the records are
    // back.
    if (!src->zap()) {
        src.reset();
        dst.reset();
        for (const stored_index& ix : indexes_of(*db, table_name)) {
            if (!db->exec_sql("DROP INDEX " + quoted(ix.name), nullptr) &&
                !detach_index(*db, ix.name))
                return finish(repair_outcome::failed,
                              "nie można usunąć uszkodzonego indeksu " + ix.name);
            removed.push_back(ix);
        }
        // A fresh connection, so nothing of the old schema is cached.
        db.reset();
        db = database::open_container(data_dir, container, access::shared, false, sink);
        if (db) src = db->open(table_name, access::exclusive);
        if (db) dst = db->open(backup, access::exclusive);
        if (!src || !dst || !src->zap())
            return finish(repair_outcome::failed,
                          "nie można opróżnić tabeli" + last_condition(sink));
    }
    if (!src->pack())
        return finish(repair_outcome::failed, "nie można opróżnić tabeli" + last_condition(sink));
    src.reset();

    // 4. Reopen, pack, take the records back and rebuild the tags.
    src = db->open(table_name, access::exclusive);
    if (!src)
        return finish(repair_outcome::failed,
                      "nie można ponownie otworzyć tabeli" + last_condition(sink));
    src->pack();
    int64_t back = 0;
    if (!db->begin() || !copy_back(*dst, *src, back) || !db->commit()) {
        db->rollback();
        return finish(repair_outcome::failed,
                      "nie można przepisać rekordów z kopii" + last_condition(sink));
    }
    src.reset();
    dst.reset();
    while (!removed.empty()) {
        status made = db->exec_sql(removed.back().sql, nullptr);
        if (!made)
            return finish(repair_outcome::failed, "nie można utworzyć indeksu " +
                                                      removed.back().name + ": " + made.message());
        removed.pop_back();
    }
    status s =
        db->exec_sql("REINDEX " + quoted(table_name), [](const std::vector<std::string>&) {});
    if (!s) return finish(repair_outcome::failed, "nie można odbudować indeksów: " + s.message());
    return finish(repair_outcome::repaired, "");
}

}  // namespace orb::store
