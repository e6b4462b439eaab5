#include "store/bulk_append.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>

#include "common/codepage.h"
#include "common/rounding.h"
#include "store/database_impl.h"
#include "store/field_codec.h"

namespace orb::store {

namespace {

// A number well inside its field's width fits without being written out:
// fewer whole digits than the width leaves beside the decimals and a sign,
// with room for rounding up.
bool surely_fits(double x, const field_def& f) {
    int whole = f.width - (f.decimals > 0 ? f.decimals + 1 : 0) - 1;
    if (whole <= 0 || !std::isfinite(x)) return false;
    double limit = 1;
    while (whole-- > 0) limit *= 10;
    return std::fabs(x) < limit - 1;
}

}  // namespace

struct bulk_append::impl {
    database::impl* d = nullptr;
    std::string table;
    std::vector<const field_def*> fields;
    std::string sql;
    // The SQLite engine's statement, prepared once; with another engine the
    // statement goes through the engine with its parameters.
    sqlite3_stmt* insert = nullptr;
    std::vector<sql_param> params;
    // The stored forms of the dates being bound (they must outlive the
    // step).
    std::vector<std::string> texts;

    ~impl() {
        if (insert) sqlite3_finalize(insert);
    }
};

bulk_append::bulk_append(std::unique_ptr<impl> p) : impl_(std::move(p)) {}
bulk_append::~bulk_append() = default;

result<std::unique_ptr<bulk_append>> bulk_append::start(table& t,
                                                        const std::vector<std::string>& fields) {
    auto p = std::make_unique<impl>();
    p->d = &t.db().internals();
    p->table = t.def().name;
    std::string cols, marks;
    for (const std::string& name : fields) {
        const field_def* f = t.def().field(name);
        if (!f) return status::failure("tabela " + p->table + " nie ma pola " + name);
        cols += (p->fields.empty() ? "" : ", ") + quote_ident(f->name);
        marks += p->fields.empty() ? "?" : ", ?";
        p->fields.push_back(f);
    }
    p->sql = "INSERT INTO " + quote_ident(p->table) + " (" + cols + ") VALUES (" + marks + ")";
    if (sqlite3* db = p->d->sqlite()) {
        for (;;) {
            const int rc = sqlite3_prepare_v3(db, p->sql.c_str(), static_cast<int>(p->sql.size()),
                                              SQLITE_PREPARE_PERSISTENT, &p->insert, nullptr);
            if (rc == SQLITE_OK) break;
            if (!p->d->report_sqlite(rc, p->table, "APPEND " + p->table, "bulk_append::start",
                                     __LINE__))
                return status::failure("tabela " + p->table + " nie przyjmuje zapisu");
        }
    }
    p->texts.resize(p->fields.size());
    p->params.resize(p->fields.size());
    return std::unique_ptr<bulk_append>(new bulk_append(std::move(p)));
}

namespace {

// Binds parameter i: to the SQLite statement, or into the engine's
// parameters.
void bind_text(bulk_append::impl& p, size_t i, const std::string& s) {
    if (!p.insert) {
        p.params[i] = sql_param::of_text(s);
        return;
    }
    // With its terminator when it has no NUL inside, so the key functions
    // read the text in place.
    sqlite3_bind_text(p.insert, static_cast<int>(i) + 1, s.c_str(),
                      std::memchr(s.data(), 0, s.size()) ? static_cast<int>(s.size()) : -1,
                      SQLITE_STATIC);
}
void bind_real(bulk_append::impl& p, size_t i, double d) {
    if (!p.insert)
        p.params[i] = sql_param::of_real(d);
    else
        sqlite3_bind_double(p.insert, static_cast<int>(i) + 1, d);
}
void bind_int(bulk_append::impl& p, size_t i, int64_t v) {
    if (!p.insert)
        p.params[i] = sql_param::of_int(v);
    else
        sqlite3_bind_int64(p.insert, static_cast<int>(i) + 1, v);
}
void bind_null(bulk_append::impl& p, size_t i) {
    if (!p.insert)
        p.params[i] = sql_param{};
    else
        sqlite3_bind_null(p.insert, static_cast<int>(i) + 1);
}

}  // namespace

status bulk_append::add(std::vector<value>& values) {
    impl& p = *impl_;
    if (values.size() != p.fields.size()) return status::failure("liczba pól rekordu");
    const auto refuse = [&](size_t i) {
        if (p.insert) sqlite3_clear_bindings(p.insert);
        const field_def& f = *p.fields[i];
        return status::failure(lower(f.name) + ": " + check_value(f, values[i]).reason);
    };
    for (size_t i = 0; i < values.size(); ++i) {
        const field_def& f = *p.fields[i];
        // Texts and numbers, nearly every value of an import, are checked
        // and stored in place; the rest goes through the field check.
        if (auto* s = std::get_if<std::string>(&values[i]); s && f.type == 'C') {
            size_t n = s->size();
            while (n > 0 && (*s)[n - 1] == ' ') --n;
            s->resize(n);
            if (n > static_cast<size_t>(f.width) && utf8_length(*s) > static_cast<size_t>(f.width))
                return refuse(i);
            bind_text(p, i, *s);
            continue;
        }
        if (auto* d = std::get_if<double>(&values[i]); d && f.type == 'N') {
            if (!surely_fits(*d, f) && !number_fits(*d, f.width, f.decimals)) return refuse(i);
            bind_real(p, i, round_decimals(*d, f.decimals));
            continue;
        }
        checked_value c = check_value(f, values[i]);
        if (!c.v) return refuse(i);
        switch (f.type) {
            case 'L':
                bind_int(p, i, std::get<bool>(*c.v) ? 1 : 0);
                break;
            case 'D':
            case 'T': {
                auto iso = f.type == 'D' ? iso_date(std::get<date_time>(*c.v))
                                         : iso_date_time(std::get<date_time>(*c.v));
                if (!iso) {
                    bind_null(p, i);
                    break;
                }
                p.texts[i] = std::move(*iso);
                bind_text(p, i, p.texts[i]);
                break;
            }
            default:
                return refuse(i);
        }
    }
    if (!p.insert) {
        if (p.d->run(p.sql, p.params, {}, p.table, "APPEND " + p.table, "bulk_append::add",
                     __LINE__))
            return status::success();
        return status::failure("zapis odrzucony przez bazę");
    }
    for (;;) {
        const int rc = sqlite3_step(p.insert);
        sqlite3_reset(p.insert);
        if (rc == SQLITE_DONE) return status::success();
        if (!p.d->report_sqlite(sqlite3_extended_errcode(p.d->sqlite()), p.table,
                                "APPEND " + p.table, "bulk_append::add", __LINE__))
            return status::failure("zapis odrzucony przez bazę");
    }
}

}  // namespace orb::store
