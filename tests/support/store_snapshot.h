// Shared pieces of the verification tests: a data folder with a store
// context around it, and snapshots of what a container holds.
#pragma once

#include <string>
#include <vector>

#include "common/error_sink.h"
#include "store/database.h"
#include "store/store_context.h"
#include "store/table.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace orb::test {

// One stored table as text: structure, tags in order, membership and every
// record (deleted ones marked "*").
inline std::string snapshot_table(store::database& db, const std::string& name) {
    std::string out = name + (db.is_member(name) ? " member\n" : " free\n");
    auto def = db.stored_structure(name);
    if (!def) return out + "missing\n";
    for (const auto& f : def->fields)
        out += f.name + "," + f.type + "," + std::to_string(f.width) + "," +
               std::to_string(f.decimals) + ";";
    out += "\n";
    for (const auto& t : def->tags)
        out += t.name + "=" + t.expr + (db.has_tag(name, t.name) ? "" : "?") + ";";
    out += "\n";
    auto t = db.open(name, store::access::shared);
    if (!t) return out + "cannot open\n";
    t->set_show_deleted(true);
    for (t->go_top(); !t->eof(); t->skip(1)) {
        out += std::to_string(t->recno()) + (t->deleted() ? "*" : " ");
        for (const auto& f : def->fields) {
            const store::value v = t->get(f.name);
            if (auto s = std::get_if<std::string>(&v))
                out += "|" + *s;
            else if (auto n = std::get_if<double>(&v))
                out += "|" + std::to_string(*n);
            else if (auto d = std::get_if<date_time>(&v))
                out += "|" + std::to_string(d->year) + "-" + std::to_string(d->month) + "-" +
                       std::to_string(d->day) + " " + std::to_string(d->hour) + ":" +
                       std::to_string(d->minute) + ":" + std::to_string(d->second);
            else
                out += std::get<bool>(v) ? "|T" : "|F";
        }
        out += "\n";
    }
    return out;
}

inline std::string snapshot(store::database& db) {
    std::string out;
    for (const auto& n : db.table_names()) out += snapshot_table(db, n);
    return out;
}

// The texts of every waiting text shown, in order.
inline std::vector<std::string> wait_texts(const recording_notifier& note) {
    std::vector<std::string> out;
    for (const auto& c : note.calls)
        if (c.kind == "wait") out.push_back(c.text);
    return out;
}

inline bool contains(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& x : v)
        if (x == s) return true;
    return false;
}

}  // namespace orb::test
