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
    sqlite3_stmt* insert = nullptr;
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
    const std::string sql =
        "INSERT INTO " + quote_ident(p->table) + " (" + cols + ") VALUES (" + marks + ")";
    for (;;) {
        const int rc = sqlite3_prepare_v3(p->d->db, sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &p->insert, nullptr);
        if (rc == SQLITE_OK) break;
        if (!p->d->report_sqlite(rc, p->table, "APPEND " + p->table, "bulk_append::start",
                                 __LINE__))
            return status::failure("tabela " + p->table + " nie przyjmuje zapisu");
    }
    p->texts.resize(p->fields.size());
    return std::unique_ptr<bulk_append>(new bulk_append(std::move(p)));
}

status bulk_append::add(std::vector<value>& values) {
    impl& p = *impl_;
    if (values.size() != p.fields.size()) return status::failure("liczba pól rekordu");
    sqlite3_stmt* st = p.insert;
    const auto refuse = [&](size_t i) {
        sqlite3_clear_bindings(st);
        const field_def& f = *p.fields[i];
        return status::failure(lower(f.name) + ": " + check_value(f, values[i]).reason);
    };
    for (size_t i = 0; i < values.size(); ++i) {
        const field_def& f = *p.fields[i];
        const int idx = static_cast<int>(i) + 1;
        // Texts and numbers, nearly every value of an import, are checked
        // and stored in place; the rest goes through the field check.
        if (auto* s = std::get_if<std::string>(&values[i]); s && f.type == 'C') {
            size_t n = s->size();
            while (n > 0 && (*s)[n - 1] == ' ') --n;
            s->resize(n);
            if (n > static_cast<size_t>(f.width) && utf8_length(*s) > static_cast<size_t>(f.width))
                return refuse(i);
            // With its terminator when it has no NUL inside, so the key
            // functions read the text in place.
            sqlite3_bind_text(st, idx, s->c_str(),
                              std::memchr(s->data(), 0, n) ? static_cast<int>(n) : -1,
                              SQLITE_STATIC);
            continue;
        }
        if (auto* d = std::get_if<double>(&values[i]); d && f.type == 'N') {
            if (!surely_fits(*d, f) && !number_fits(*d, f.width, f.decimals)) return refuse(i);
            sqlite3_bind_double(st, idx, round_decimals(*d, f.decimals));
            continue;
        }
        checked_value c = check_value(f, values[i]);
        if (!c.v) return refuse(i);
        switch (f.type) {
            case 'L':
                sqlite3_bind_int64(st, idx, std::get<bool>(*c.v) ? 1 : 0);
                break;
            case 'D':
            case 'T': {
                auto iso = f.type == 'D' ? iso_date(std::get<date_time>(*c.v))
                                         : iso_date_time(std::get<date_time>(*c.v));
                if (!iso) {
                    sqlite3_bind_null(st, idx);
                    break;
                }
                p.texts[i] = std::move(*iso);
                sqlite3_bind_text(st, idx, p.texts[i].c_str(), -1, SQLITE_STATIC);
                break;
            }
            default:
                return refuse(i);
        }
    }
    for (;;) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc == SQLITE_DONE) return status::success();
        if (!p.d->report_sqlite(sqlite3_extended_errcode(p.d->db), p.table, "APPEND " + p.table,
                                "bulk_append::add", __LINE__))
            return status::failure("zapis odrzucony przez bazę");
    }
}

}  // namespace orb::store
