#include "store/container_copy.h"

#include <algorithm>

#include "store/database_impl.h"
#include "store/field_codec.h"
#include "store/pg_copy.h"
#include "store/pg_engine.h"
#include "store/table.h"

namespace orb::store {

namespace {

constexpr int window = 500;

sql_param stored(const field_def& f, const value& v) {
    switch (f.type) {
        case 'N':
            return sql_param::of_real(std::get<double>(v));
        case 'D': {
            auto s = iso_date(std::get<date_time>(v));
            return s ? sql_param::of_text(*s) : sql_param{};
        }
        case 'T': {
            auto s = iso_date_time(std::get<date_time>(v));
            return s ? sql_param::of_text(*s) : sql_param{};
        }
        case 'L':
            return sql_param::of_int(std::get<bool>(v) ? 1 : 0);
        default: {
            std::string s = std::get<std::string>(v);
            while (!s.empty() && s.back() == ' ') s.pop_back();
            return sql_param::of_text(std::move(s));
        }
    }
}

// Every record of t in record order, deleted ones included, a window at a
// time; on_row false stops.
template <class F>
void each_row(table& t, F on_row) {
    t.set_order(0);
    t.set_show_deleted(true);
    t.go_top();
    while (!t.eof()) {
        auto rows = t.fetch(window);
        if (rows.empty()) break;
        for (const row& r : rows)
            if (!on_row(r)) return;
        if (!t.go(rows.back().recno)) break;
        t.skip(1);
    }
}

}  // namespace

result<copy_report> copy_container(database& from, database& to,
                                   const std::function<void(const std::string&)>& progress) {
    if (!to.table_names().empty()) return status::failure("Docelowa baza danych nie jest pusta");
    copy_report rep;
    database::impl& d = to.internals();
    for (const std::string& name : from.table_names()) {
        if (progress) progress(name);
        auto def = from.stored_structure(name);
        if (!def) return status::failure("Nie można odczytać struktury tabeli " + name);
        table_def bare = *def;
        bare.tags.clear();
        if (!to.create_table(bare)) return status::failure("Nie można utworzyć tabeli " + name);
        // The tags are made on the empty table (their key columns cost
        // nothing there); their indexes are dropped with the records'
        // transaction and built once, after it.
        for (const tag_def& t : def->tags)
            if (!to.create_tag(name, t))
                return status::failure("Nie można utworzyć znacznika " + t.name + " tabeli " +
                                       name);
        auto src = from.open(name, access::shared);
        if (!src) return status::failure("Nie można otworzyć tabeli " + name);
        std::string cols = "recno, _deleted", marks = "?, ?";
        for (const field_def& f : def->fields) {
            cols += ", " + quote_ident(f.name);
            marks += ", ?";
        }
        const std::string insert =
            "INSERT INTO " + quote_ident(def->name) + "(" + cols + ") VALUES (" + marks + ")";
        bool ok = to.begin() && (def->tags.empty() || to.suspend_tag_indexes(name));
        int64_t n = 0;
        // A server takes the records by COPY, streamed while they are read.
        auto* server = dynamic_cast<pg_engine*>(d.eng.get());
        std::unique_ptr<pg_copy> copy;
        if (server)
            copy = std::make_unique<pg_copy>(
                *server,
                pg_engine::folded("COPY " + quote_ident(def->name) + "(" + cols + ") FROM STDIN"),
                [&](const PGresult* r) {
                    server->note(r);
                    d.report_failure(def->name, "APPEND " + def->name, "copy_container", __LINE__);
                });
        each_row(*src, [&](const row& r) {
            ++n;
            if (copy) {
                copy->add_number(r.recno);
                copy->add_number(r.deleted ? 1 : 0);
                for (size_t i = 0; i < def->fields.size(); ++i)
                    copy->add(to_stored(def->fields[i], r.values[i]));
                return ok = ok && copy->end_row();
            }
            std::vector<sql_param> ps = {sql_param::of_int(r.recno),
                                         sql_param::of_int(r.deleted ? 1 : 0)};
            for (size_t i = 0; i < def->fields.size(); ++i)
                ps.push_back(stored(def->fields[i], r.values[i]));
            ok = ok && d.run(insert, ps, nullptr, def->name, "APPEND " + def->name,
                             "copy_container", __LINE__);
            return ok;
        });
        if (copy) ok = ok && copy->finish();
        if (copy) copy->abandon();
        if (!ok || !to.commit()) {
            to.rollback();
            return status::failure("Nie można skopiować rekordów tabeli " + name);
        }
        if (!def->tags.empty() && !to.rebuild_tag_indexes(name))
            return status::failure("Nie można utworzyć znaczników tabeli " + name);
        if (!from.is_member(name)) to.set_member(name, false);
        ++rep.tables;
        rep.records += n;
    }
    // The check: the same tables, and in each the same records.
    if (to.table_names() != from.table_names())
        return status::failure("Kopia nie ma tych samych tabel");
    for (const std::string& name : from.table_names()) {
        auto a = from.open(name, access::shared);
        auto b = to.open(name, access::shared);
        if (!a || !b) return status::failure("Nie można otworzyć tabeli " + name);
        if (a->reccount() != b->reccount())
            return status::failure("Kopia tabeli " + name + " ma inną liczbę rekordów");
        if (auto s = to.stored_structure(name); !s || s->tags.size() != a->def().tags.size())
            return status::failure("Kopia tabeli " + name + " ma inne znaczniki");
        std::vector<row> mine;
        bool same = true;
        b->set_order(0);
        b->set_show_deleted(true);
        b->go_top();
        each_row(*a, [&](const row& r) {
            if (mine.empty()) {
                mine = b->fetch(window);
                if (!mine.empty() && b->go(mine.back().recno)) b->skip(1);
                std::reverse(mine.begin(), mine.end());
            }
            if (mine.empty()) return same = false;
            const row other = std::move(mine.back());
            mine.pop_back();
            same = other.recno == r.recno && other.deleted == r.deleted && other.values == r.values;
            return same;
        });
        if (!same || !mine.empty())
            return status::failure("Kopia tabeli " + name + " różni się od oryginału");
    }
    return rep;
}

}  // namespace orb::store
