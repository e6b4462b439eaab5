#include "store/dbf_load.h"

#include <algorithm>
#include <cstdio>

#include "common/codepage.h"

namespace orb::store {

namespace {

field_def map_field(const formats::dbf_field& f, const formats::dbf_table& src, size_t index) {
    field_def d;
    d.name = upper(f.name);
    d.width = f.width;
    d.decimals = 0;
    switch (f.type) {
        case 'N':
        case 'F':
            d.type = 'N';
            d.decimals = f.decimals;
            break;
        case 'D':
        case 'T':
            d.type = f.type;
            d.width = 8;
            break;
        case 'L':
            d.type = 'L';
            d.width = 1;
            break;
        case 'I':
            d.type = 'N';
            d.width = 11;  // -2147483648
            break;
        case 'Y':
            d.type = 'N';
            d.width = 20;
            d.decimals = 4;
            break;
        case 'B':
            d.type = 'N';
            d.width = 20;
            d.decimals = std::min(f.decimals, 18);
            break;
        case 'M':
        case 'G': {
            d.type = 'C';
            size_t w = 1;
            for (const auto& r : src.records) {
                if (index >= r.values.size()) continue;
                if (const auto* s = std::get_if<std::string>(&r.values[index]))
                    w = std::max(w, utf8_length(*s));
            }
            d.width = static_cast<int>(w);
            break;
        }
        default:
            d.type = 'C';
            break;
    }
    if (d.width < 1) d.width = 1;
    return d;
}

std::string number_text(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.15g", v);
    return b;
}

// The dBase value as a value of the store field d.
value convert(const formats::dbf_value& v, const field_def& d) {
    using formats::null_value;
    switch (d.type) {
        case 'N':
            if (const auto* x = std::get_if<double>(&v)) return *x;
            if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
            return 0.0;
        case 'D':
        case 'T':
            if (const auto* t = std::get_if<date_time>(&v)) {
                date_time out = *t;
                if (d.type == 'D') out.hour = out.minute = out.second = 0;
                return out;
            }
            return date_time{};
        case 'L':
            if (const auto* b = std::get_if<bool>(&v)) return *b;
            return false;
        default:
            if (const auto* s = std::get_if<std::string>(&v)) return *s;
            if (const auto* x = std::get_if<double>(&v)) return number_text(*x);
            if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
            if (const auto* b = std::get_if<bool>(&v)) return std::string(*b ? "T" : "F");
            return std::string();
    }
}

}  // namespace

table_def dbf_table_def(const formats::dbf_table& src, const std::string& name) {
    table_def def;
    def.name = upper(name);
    for (size_t i = 0; i < src.fields.size(); ++i) {
        field_def d = map_field(src.fields[i], src, i);
        // A repeated name would make the table unusable; the first one wins.
        if (def.field(d.name)) continue;
        def.fields.push_back(d);
    }
    return def;
}

std::unique_ptr<table> load_dbf(database& db, const formats::dbf_table& src,
                                const std::string& name, access mode) {
    const table_def def = dbf_table_def(src, name);
    if (db.has_table(def.name) && !db.drop_table(def.name)) return nullptr;
    if (!db.create_table(def)) return nullptr;
    auto t = db.open(def.name, mode);
    if (!t) return nullptr;

    // Which source column feeds each store field (repeated names skipped).
    std::vector<size_t> source;
    for (const auto& f : def.fields) {
        for (size_t i = 0; i < src.fields.size(); ++i) {
            if (upper(src.fields[i].name) == f.name) {
                source.push_back(i);
                break;
            }
        }
    }

    const bool grouped = db.begin();
    bool ok = true;
    for (const auto& r : src.records) {
        record rec;
        rec.reserve(def.fields.size());
        for (size_t k = 0; k < def.fields.size(); ++k) {
            const size_t i = source[k];
            formats::dbf_value v = i < r.values.size() ? r.values[i] : formats::null_value{};
            rec.push_back({def.fields[k].name, convert(v, def.fields[k])});
        }
        if (!t->append(rec) || (r.deleted && !t->remove())) {
            ok = false;
            break;
        }
    }
    if (grouped) {
        if (ok)
            ok = db.commit();
        else
            db.rollback();
    }
    if (!ok) {
        t.reset();
        db.drop_table(def.name);
        return nullptr;
    }
    t->go_top();
    return t;
}

}  // namespace orb::store
