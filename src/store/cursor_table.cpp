#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include "common/codepage.h"
#include "store/database_impl.h"
#include "store/field_codec.h"
#include "store/key_expr.h"
#include "store/table.h"

namespace orb::store {

namespace {

using param = sql_param;

// The stored form of a checked value of a field.
param stored(const field_def& f, const value& v) {
    switch (f.type) {
        case 'N':
            return param::of_real(std::get<double>(v));
        case 'D': {
            auto s = iso_date(std::get<date_time>(v));
            return s ? param::of_text(*s) : param{};
        }
        case 'T': {
            auto s = iso_date_time(std::get<date_time>(v));
            return s ? param::of_text(*s) : param{};
        }
        case 'L':
            return param::of_int(std::get<bool>(v) ? 1 : 0);
        default:
            return param::of_text(std::get<std::string>(v));
    }
}

// A text column padded with blanks to width characters. Grids read
// thousands of these, so plain ASCII (the usual case) is padded in one
// allocation; other text goes through the UTF-8 helpers.
std::string padded_text(std::string_view t, size_t width) {
    bool ascii = true;
    for (size_t k = 0; k < t.size() && ascii; ++k) ascii = static_cast<unsigned char>(t[k]) < 0x80;
    if (!ascii) return utf8_pad(t, width);
    const size_t kept = std::min(t.size(), width);
    std::string out;
    out.reserve(width);
    out.append(t.data(), kept);
    out.append(width - kept, ' ');
    return out;
}

value read_value(const field_def& f, const sql_row& r, int i) {
    const bool null = r.null(i);
    switch (f.type) {
        case 'N':
            return null ? 0.0 : r.real(i);
        case 'D':
        case 'T': {
            if (null) return date_time{};
            auto d = parse_iso(r.text(i));
            return d ? *d : date_time{};
        }
        case 'L':
            return !null && r.integer(i) != 0;
        default:
            return padded_text(r.text(i), static_cast<size_t>(f.width));
    }
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

const char* op_sql(condition::op o) {
    switch (o) {
        case condition::eq:
            return " = ";
        case condition::ne:
            return " <> ";
        case condition::lt:
            return " < ";
        case condition::le:
            return " <= ";
        case condition::gt:
            return " > ";
        case condition::ge:
            return " >= ";
        default:
            return " = ";
    }
}

// A key as a number in [0, 1) from its first bytes after a common prefix,
// for proportional positions.
double key_fraction(const std::string& k, size_t skip) {
    double v = 0, scale = 1.0 / 256;
    for (size_t i = skip; i < k.size() && i < skip + 6; ++i) {
        v += static_cast<unsigned char>(k[i]) * scale;
        scale /= 256;
    }
    return v;
}

class cursor_table final : public table {
  public:
    cursor_table(database& db, table_def def, access mode, database::impl::table_lock_handle lock)
        : db_(db), d_(db.internals()), mode_(mode), lock_(std::move(lock)) {
        load(std::move(def));
        go_top();
    }
    ~cursor_table() override { d_.unlock_table(lock_); }

    const table_def& def() const override { return def_; }
    const std::string& name() const override { return def_.name; }
    access mode() const override { return mode_; }
    database& db() const override { return db_; }

    bool set_order(int n, bool desc) override {
        sync();
        if (n < 0 || n > static_cast<int>(def_.tags.size())) {
            report(err::tag_not_found, file_part::index, "order " + std::to_string(n),
                   "SET ORDER TO " + std::to_string(n), "table::set_order", __LINE__);
            return false;
        }
        if (n != order_ || desc != desc_) ahead_ = {};
        order_ = n;
        desc_ = desc;
        return true;
    }

    bool set_order(std::string_view tag, bool desc) override {
        sync();
        const std::string t = lower(tag);
        for (size_t i = 0; i < def_.tags.size(); ++i)
            if (def_.tags[i].name == t) return set_order(static_cast<int>(i + 1), desc);
        report(err::tag_not_found, file_part::index, t, "SET ORDER TO TAG " + t, "table::set_order",
               __LINE__);
        return false;
    }

    int order() const override {
        sync();
        return order_;
    }
    bool descending() const override { return desc_; }

    void set_filter(std::vector<condition> filter) override {
        sync();
        filter_ = std::move(filter);
        compile_filter();
        ahead_ = {};
    }
    void set_show_deleted(bool show) override {
        if (show != show_deleted_) ahead_ = {};
        show_deleted_ = show;
    }

    void go_top() override {
        sync();
        auto rows = walk(true, bound::none, 1, "GO TOP");
        position(rows, 1, true, true);
    }

    void go_bottom() override {
        sync();
        auto rows = walk(false, bound::none, 1, "GO BOTTOM");
        position(rows, 1, false, true);
    }

    bool go(int64_t rec) override {
        sync();
        auto rows =
            select("SELECT " + cols_ + " FROM " + qname_ + " WHERE recno = ?", {param::of_int(rec)},
                   "GO " + std::to_string(rec), "table::go", __LINE__);
        if (rows.empty()) return false;
        set_current(rows.front());
        return true;
    }

    int64_t skip(int64_t n) override {
        sync();
        if (n == 0) {
            if (has_) go(cur_.recno);
            return 0;
        }
        const bool fwd = n > 0;
        const int64_t count = fwd ? n : (n == INT64_MIN ? INT64_MAX : -n);
        std::vector<row_data> rows;
        int64_t passed = 0;
        const std::string op = "SKIP " + std::to_string(n);
        const bool had = has_;
        // Only the last record passed is kept: a long skip holds one row.
        if (has_)
            rows = walk(fwd, bound::after, count, op, &passed);
        else if ((fwd && bof_) || (!fwd && eof_))
            rows = walk(fwd, bound::none, count, op, &passed);
        else
            return 0;  // already past the end in this direction
        if (passed == count && !rows.empty()) {
            set_current(rows.back());
        } else {
            position({}, 1, fwd, !had && passed == 0);
        }
        return passed;
    }

    bool eof() const override { return eof_; }
    bool bof() const override { return bof_; }
    int64_t recno() const override { return has_ ? cur_.recno : 0; }

    bool seek(std::string_view prefix, bool near) override {
        sync();
        const std::string op = "SEEK '" + std::string(prefix) + "'";
        if (order_ == 0) {
            report(err::tag_not_found, file_part::index, "brak aktywnego indeksu", op,
                   "table::seek", __LINE__);
            return false;
        }
        if (window_after_ > 1 || window_before_ > 0) return seek_window(prefix, near, op);
        const std::string k = tag_column(def_.tags[static_cast<size_t>(order_ - 1)].name);
        std::string sql = "SELECT " + cols_ + " FROM " + qname_ + " WHERE 1 = 1" + base_where();
        std::vector<param> ps = filter_params_;
        if (!desc_) {
            sql += " AND " + k + " >= ? ORDER BY " + k + ", recno LIMIT 1";
            ps.push_back(param::of_text(std::string(prefix)));
        } else {
            // The first match in descending order is the greatest key that
            // starts with the prefix; when none does, the greatest key below.
            sql += " AND " + k + " < ? ORDER BY " + k + " DESC, recno DESC LIMIT 1";
            ps.push_back(param::of_text(d_.eng->prefix_end(prefix)));
        }
        auto rows = select(sql, ps, op, "table::seek", __LINE__);
        const bool found =
            !rows.empty() && rows.front().keys[static_cast<size_t>(order_ - 1)].starts_with(prefix);
        if (found || (near && !rows.empty())) {
            set_current(rows.front());
        } else {
            clear_current();
            eof_ = true;
        }
        return found;
    }

    void set_seek_window(int before, int after) override {
        window_before_ = std::max(0, before);
        window_after_ = std::max(0, after);
        ahead_ = {};
    }

    bool set_key_mark(const std::optional<key_mark>& m) override {
        sync();
        mark_.reset();
        ahead_ = {};
        if (!m) return true;
        const field_def* f = def_.field(m->field);
        auto other = db_.stored_structure(m->table);
        if (!f || f->type != 'C' || m->width <= 0 || !other || m->tag < 1 ||
            m->tag > static_cast<int>(other->tags.size()))
            return false;
        marked names;
        names.other = quote_ident(other->name);
        names.key = tag_column(other->tags[static_cast<size_t>(m->tag - 1)].name);
        names.field = quote_ident(f->name);
        names.width = std::to_string(m->width);
        mark_ = std::move(names);
        return true;
    }

    std::string key() const override {
        if (!has_ || order_ == 0) return {};
        return cur_.keys[static_cast<size_t>(order_ - 1)];
    }

    std::string eval_key(std::string_view expr) const override {
        auto it = exprs_.find(std::string(expr));
        if (it == exprs_.end()) {
            auto k = key_expr::parse(expr, def_);
            if (!k) {
                report(err::variable_not_found, file_part::index, k.message(),
                       "EVALUATE " + std::string(expr), "table::eval_key", __LINE__);
                return {};
            }
            it = exprs_.emplace(std::string(expr), std::move(*k)).first;
        }
        return it->second.eval(has_ ? cur_.values : blank_values());
    }

    value get(std::string_view field) const override {
        const int i = field_index(field, "table::get");
        if (i < 0) return std::string();
        return has_ ? cur_.values[static_cast<size_t>(i)]
                    : blank_value(def_.fields[static_cast<size_t>(i)]);
    }
    std::string text(std::string_view field) const override {
        value v = get(field);
        if (auto* s = std::get_if<std::string>(&v)) return *s;
        return {};
    }
    double number(std::string_view field) const override {
        value v = get(field);
        if (auto* d = std::get_if<double>(&v)) return *d;
        return 0;
    }
    date_time date(std::string_view field) const override {
        value v = get(field);
        if (auto* d = std::get_if<date_time>(&v)) return *d;
        return {};
    }
    bool logical(std::string_view field) const override {
        value v = get(field);
        if (auto* b = std::get_if<bool>(&v)) return *b;
        return false;
    }
    record current() const override {
        record r;
        const std::vector<value> vals = has_ ? cur_.values : blank_values();
        for (size_t i = 0; i < def_.fields.size(); ++i) r.push_back({def_.fields[i].name, vals[i]});
        return r;
    }
    bool deleted() const override { return has_ && cur_.deleted; }

    bool replace(std::string_view field, const value& v) override {
        return replace(record{{std::string(field), v}});
    }

    bool replace(const record& fields) override {
        sync();
        if (!has_) return false;
        std::vector<std::pair<size_t, param>> vals;
        if (!check_record(fields, "REPLACE", vals)) return false;
        if (vals.empty()) return true;
        std::string sql = "UPDATE " + qname_ + " SET ";
        std::vector<param> ps;
        for (size_t i = 0; i < vals.size(); ++i) {
            sql += (i ? ", " : "") + quote_ident(def_.fields[vals[i].first].name) + " = ?";
            ps.push_back(vals[i].second);
        }
        sql += " WHERE recno = ?";
        ps.push_back(param::of_int(cur_.recno));
        if (!write(sql, ps, "REPLACE", "table::replace", __LINE__)) return false;
        return go(cur_.recno);
    }

    bool append(const record& fields) override {
        sync();
        std::vector<std::pair<size_t, param>> vals;
        if (!check_record(fields, "APPEND", vals)) return false;
        std::string sql = "INSERT INTO " + qname_;
        std::vector<param> ps;
        if (vals.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (size_t i = 0; i < vals.size(); ++i) {
                names += (i ? ", " : "") + quote_ident(def_.fields[vals[i].first].name);
                marks += i ? ", ?" : "?";
                ps.push_back(vals[i].second);
            }
            sql += "(" + names + ") VALUES (" + marks + ")";
        }
        // The new record comes back with its number and generated keys from
        // the insert itself.
        sql += " RETURNING " + cols_;
        auto rows = select(sql, ps, "APPEND", "table::append", __LINE__);
        if (rows.empty()) return false;
        set_current(std::move(rows.front()));
        return true;
    }

    bool append_blank() override { return append({}); }

    bool remove() override { return mark(true); }
    bool recall() override { return mark(false); }

    bool pack() override {
        sync();
        if (!need_exclusive("PACK")) return false;
        const std::string numbering =
            " FROM (SELECT recno AS old, row_number() OVER (ORDER BY recno) AS new FROM " + qname_ +
            ") AS m WHERE m.old = " + qname_ + ".recno AND m.old <> m.new";
        const bool ok = db_.begin() &&
                        write("DELETE FROM " + qname_ + " WHERE _deleted <> 0", {}, "PACK",
                              "table::pack", __LINE__) &&
                        // Two steps, so no number is ever held by two records at once.
                        write("UPDATE " + qname_ + " SET recno = -m.new" + numbering, {}, "PACK",
                              "table::pack", __LINE__) &&
                        write("UPDATE " + qname_ + " SET recno = -recno WHERE recno < 0", {},
                              "PACK", "table::pack", __LINE__);
        if (!ok) {
            db_.rollback();
            return false;
        }
        if (!db_.commit()) return false;
        go_top();
        return true;
    }

    bool zap() override {
        sync();
        if (!need_exclusive("ZAP")) return false;
        if (!write("DELETE FROM " + qname_, {}, "ZAP", "table::zap", __LINE__)) return false;
        go_top();
        return true;
    }

    int64_t reccount() const override {
        sync();
        int64_t n = 0;
        select_scalar("SELECT count(*) FROM " + qname_, n, "RECCOUNT()", "table::reccount",
                      __LINE__);
        return n;
    }

    std::vector<row> fetch(int n) const override {
        sync();
        std::vector<row> out;
        if (n == 0) return out;
        const bool fwd = n > 0;
        const int64_t count = fwd ? n : -static_cast<int64_t>(n);
        if (from_window(fwd, count, out)) return out;
        std::vector<row_data> rows;
        if (has_)
            rows = walk(fwd, bound::from, count, "FETCH", nullptr, true);
        else if ((fwd && bof_) || (!fwd && eof_))
            rows = walk(fwd, bound::none, count, "FETCH", nullptr, true);
        for (auto& r : rows) out.push_back({r.recno, r.deleted, std::move(r.values), r.marked});
        return out;
    }

    std::vector<row> fetch_from(std::string_view key, int n) const override {
        sync();
        std::vector<row> out;
        if (order_ == 0 || n <= 0) return out;
        const std::string k = tag_column(def_.tags[static_cast<size_t>(order_ - 1)].name);
        std::string sql = "SELECT " + cols_ + " FROM " + qname_ + " WHERE 1 = 1" + base_where();
        std::vector<param> ps = filter_params_;
        // The size in the statement, as a seek window's (callers read a few
        // sizes only).
        if (!desc_)
            sql += " AND " + k + " >= ? ORDER BY " + k + ", recno";
        else
            sql += " AND " + k + " <= ? ORDER BY " + k + " DESC, recno DESC";
        sql += " LIMIT " + std::to_string(n);
        ps.push_back(param::of_text(std::string(key)));
        auto rows =
            select(sql, ps, "FETCH '" + std::string(key) + "'", "table::fetch_from", __LINE__);
        out.reserve(rows.size());
        for (auto& r : rows) out.push_back({r.recno, r.deleted, std::move(r.values)});
        return out;
    }

    double position_estimate() const override {
        sync();
        if (!has_) return eof_ ? 1.0 : 0.0;
        double p;
        if (order_ == 0) {
            int64_t lo = 0, hi = 0;
            select_scalar("SELECT min(recno) FROM " + qname_, lo, "POSITION", "table::position",
                          __LINE__);
            select_scalar("SELECT max(recno) FROM " + qname_, hi, "POSITION", "table::position",
                          __LINE__);
            p = hi > lo ? static_cast<double>(cur_.recno - lo) / static_cast<double>(hi - lo) : 0;
        } else {
            const std::string k = tag_column(def_.tags[static_cast<size_t>(order_ - 1)].name);
            std::string lo, hi;
            select_text("SELECT min(" + k + ") FROM " + qname_, lo);
            select_text("SELECT max(" + k + ") FROM " + qname_, hi);
            const std::string& cur = cur_.keys[static_cast<size_t>(order_ - 1)];
            size_t common = 0;
            while (common < lo.size() && common < hi.size() && lo[common] == hi[common]) ++common;
            const double a = key_fraction(lo, common), b = key_fraction(hi, common),
                         c = key_fraction(cur, common);
            p = b > a ? (c - a) / (b - a) : 0;
        }
        p = std::clamp(p, 0.0, 1.0);
        return desc_ ? 1.0 - p : p;
    }

  private:
    struct row_data {
        int64_t recno = 0;
        bool deleted = false;
        std::vector<value> values;
        std::vector<std::string> keys;
        bool marked = false;
    };
    // A key mark's names as SQL.
    struct marked {
        std::string other, key, field, width;
    };
    enum class bound { none, after, from };

    // The rows a seek read around the record it landed on (set_seek_window).
    struct seek_rows {
        bool valid = false;
        int64_t recno = 0;                           // the record they surround
        uint64_t uses = 0;                           // the connection's uses when they were read
        std::vector<row_data> after;                 // after the record, in the order
        std::vector<row_data> before;                // before it, nearest first
        bool after_all = false, before_all = false;  // nothing more that way
        bool after_taken = false, before_taken = false;
    };

    // A seek that reads the window around the record it lands on in one
    // statement: the rows from the first key at or after the prefix on and
    // the rows before that key. Everything before the first such record in
    // the order has a smaller key, so neither part needs the record found.
    bool seek_window(std::string_view prefix, bool near, const std::string& op) {
        const std::string k = tag_column(def_.tags[static_cast<size_t>(order_ - 1)].name);
        const int after = std::max(1, window_after_), before = window_before_;
        const std::string from =
            "SELECT " + cols_ + " FROM " + qname_ + " WHERE 1 = 1" + base_where();
        const std::string bound_key = desc_ ? d_.eng->prefix_end(prefix) : std::string(prefix);
        const char* fwd_cmp = desc_ ? " < ?" : " >= ?";
        const char* back_cmp = desc_ ? " >= ?" : " < ?";
        const char* fwd_dir = desc_ ? " DESC" : "";
        const char* back_dir = desc_ ? "" : " DESC";
        // The sizes are written into the statement: a server plans a limit it
        // knows once, where a limit given as a parameter may be planned again
        // at every run.
        std::vector<param> ps = filter_params_;
        std::string sql = "SELECT a.*" + mark_column("a") + ", 0 FROM (" + from + " AND " + k +
                          fwd_cmp + " ORDER BY " + k + fwd_dir + ", recno" + fwd_dir + " LIMIT " +
                          std::to_string(after) + ") AS a";
        ps.push_back(param::of_text(bound_key));
        if (before > 0) {
            sql += " UNION ALL SELECT b.*" + mark_column("b") + ", 1 FROM (" + from + " AND " + k +
                   back_cmp + " ORDER BY " + k + back_dir + ", recno" + back_dir + " LIMIT " +
                   std::to_string(before) + ") AS b";
            ps.insert(ps.end(), filter_params_.begin(), filter_params_.end());
            ps.push_back(param::of_text(bound_key));
        }
        seek_rows w;
        const int part =
            2 + static_cast<int>(def_.fields.size() + def_.tags.size()) + (mark_ ? 1 : 0);
        for (;;) {
            w.after.clear();
            w.before.clear();
            const bool ok = d_.eng->run(sql, ps, [&](const sql_row& r) {
                (r.integer(part) == 0 ? w.after : w.before).push_back(decode(r, !!mark_));
            });
            if (ok) break;
            if (!d_.report_failure(def_.name, op, "table::seek", __LINE__)) {
                w.after.clear();
                w.before.clear();
                break;
            }
        }
        // Each part in its own order (a union keeps no order of its own).
        const size_t t = static_cast<size_t>(order_ - 1);
        auto in_order = [t](bool up) {
            return [t, up](const row_data& a, const row_data& b) {
                const int c = a.keys[t].compare(b.keys[t]);
                if (c != 0) return up ? c < 0 : c > 0;
                return up ? a.recno < b.recno : a.recno > b.recno;
            };
        };
        std::sort(w.after.begin(), w.after.end(), in_order(!desc_));
        std::sort(w.before.begin(), w.before.end(), in_order(desc_));
        const bool found = !w.after.empty() && w.after.front().keys[t].starts_with(prefix);
        if (!found && !(near && !w.after.empty())) {
            clear_current();
            eof_ = true;
            return found;
        }
        set_current(std::move(w.after.front()));
        w.after.erase(w.after.begin());
        w.valid = true;
        w.recno = cur_.recno;
        w.uses = d_.eng->uses();
        w.after_all = static_cast<int>(w.after.size()) + 1 < after;
        w.before_all = static_cast<int>(w.before.size()) < before;
        ahead_ = std::move(w);
        return found;
    }

    // A fetch of count rows (the current record first) answered from the
    // rows the seek that made it current read, when they reach far enough
    // and the connection has not been used since.
    bool from_window(bool fwd, int64_t count, std::vector<row>& out) const {
        seek_rows& w = ahead_;
        if (!w.valid || !has_ || cur_.recno != w.recno || d_.eng->uses() != w.uses) {
            ahead_ = {};
            return false;
        }
        std::vector<row_data>& rows = fwd ? w.after : w.before;
        bool& taken = fwd ? w.after_taken : w.before_taken;
        const bool all = fwd ? w.after_all : w.before_all;
        const int64_t more = count - 1;
        if (taken || (more > static_cast<int64_t>(rows.size()) && !all)) return false;
        const size_t n = static_cast<size_t>(std::min<int64_t>(more, rows.size()));
        out.reserve(n + 1);
        out.push_back({cur_.recno, cur_.deleted, cur_.values, cur_.marked});
        for (size_t i = 0; i < n; ++i)
            out.push_back(
                {rows[i].recno, rows[i].deleted, std::move(rows[i].values), rows[i].marked});
        rows.clear();
        taken = true;
        return true;
    }

    void load(table_def def) {
        def_ = std::move(def);
        gen_ = d_.generation;
        qname_ = quote_ident(def_.name);
        cols_ = "recno, _deleted";
        for (const field_def& f : def_.fields) cols_ += ", " + quote_ident(f.name);
        for (const tag_def& t : def_.tags) cols_ += ", " + tag_column(t.name);
        exprs_.clear();
        ahead_ = {};
        if (order_ > static_cast<int>(def_.tags.size())) order_ = 0;
        compile_filter();
    }

    // Reloads the structure when it has been changed since it was read. The
    // cursor's reading members call it too: the reload is not a visible
    // change of the table object, and tables are never created const.
    void sync() const { const_cast<cursor_table*>(this)->reload_if_changed(); }
    void reload_if_changed() {
        if (gen_ == d_.generation) return;
        auto def = db_.stored_structure(def_.name);
        if (def) load(std::move(*def));
        gen_ = d_.generation;
        if (has_ && !go(cur_.recno)) go_top();
    }

    std::vector<value> blank_values() const {
        std::vector<value> v;
        for (const field_def& f : def_.fields) v.push_back(blank_value(f));
        return v;
    }

    bool report(int number, file_part part, std::string_view detail, const std::string& op,
                const char* proc, int line) const {
        return d_.report(number, def_.name, part, detail, op, proc, line);
    }

    int field_index(std::string_view field, const char* proc) const {
        const field_def* f = def_.field(field);
        if (!f) {
            report(err::variable_not_found, file_part::data, upper(field), "FIELD " + upper(field),
                   proc, __LINE__);
            return -1;
        }
        return static_cast<int>(f - def_.fields.data());
    }

    std::string base_where() const {
        std::string w = show_deleted_ ? "" : " AND _deleted = 0";
        return w + filter_sql_;
    }

    void compile_filter() {
        filter_sql_.clear();
        filter_params_.clear();
        for (const condition& c : filter_) {
            const field_def* f = def_.field(c.field);
            std::string problem;
            std::string expr;
            param p;
            if (!f) {
                problem = "nieznane pole '" + upper(c.field) + "'";
            } else {
                const std::string col = quote_ident(f->name);
                const bool text_op = c.o == condition::starts_with || c.o == condition::contains;
                if (f->type == 'C') {
                    if (const auto* s = std::get_if<std::string>(&c.v)) {
                        std::string v = text_op ? *s : rtrim(*s);
                        std::string lhs = col;
                        // A prefix that ends in blanks is compared with the padded text.
                        if (c.o == condition::starts_with && !v.empty() && v.back() == ' ')
                            lhs = "orb_pad(" + col + "," + std::to_string(f->width) + ")";
                        if (c.ignore_case) {
                            lhs = "orb_upper(" + lhs + ")";
                            v = upper(v);
                        }
                        p = param::of_text(v);
                        if (c.o == condition::starts_with)
                            expr = d_.eng->find_sql(lhs, true);
                        else if (c.o == condition::contains)
                            expr = d_.eng->find_sql(lhs, false);
                        else
                            expr = lhs + op_sql(c.o) + "?";
                    } else {
                        problem = "wartość niewłaściwego typu";
                    }
                } else if (text_op) {
                    problem = "warunek tekstowy na polu typu " + std::string(1, f->type);
                } else if (f->type == 'N' && std::holds_alternative<double>(c.v)) {
                    p = param::of_real(std::get<double>(c.v));
                    expr = col + op_sql(c.o) + "?";
                } else if ((f->type == 'D' || f->type == 'T') &&
                           std::holds_alternative<date_time>(c.v)) {
                    const date_time& d = std::get<date_time>(c.v);
                    auto s = f->type == 'D' ? iso_date(d) : iso_date_time(d);
                    p = param::of_text(s ? *s : std::string());
                    expr = "coalesce(" + col + ", '')" + op_sql(c.o) + "?";
                } else if (f->type == 'L' && std::holds_alternative<bool>(c.v)) {
                    p = param::of_int(std::get<bool>(c.v) ? 1 : 0);
                    expr = col + op_sql(c.o) + "?";
                } else {
                    problem = "wartość niewłaściwego typu";
                }
            }
            if (!problem.empty()) {
                // A filter that cannot be built shows nothing rather than everything.
                report(f ? err::numeric_overflow : err::variable_not_found, file_part::data,
                       problem, "SET FILTER TO " + upper(c.field), "table::set_filter", __LINE__);
                filter_sql_ = " AND 1 = 0";
                filter_params_.clear();
                return;
            }
            filter_sql_ += " AND " + expr;
            filter_params_.push_back(std::move(p));
        }
    }

    // Reads rows in the current order (fwd false: against it), from the
    // current record (bound::from includes it, bound::after skips it) or
    // from the start (bound::none), at most limit of them.
    // With passed given, only the last row is kept and passed counts them all.
    std::vector<row_data> walk(bool fwd, bound b, int64_t limit, const std::string& op,
                               int64_t* passed = nullptr, bool with_mark = false) const {
        const bool asc = fwd != desc_;
        const char* dir = asc ? "" : " DESC";
        with_mark = with_mark && mark_;
        std::string sql = "SELECT " + cols_ + (with_mark ? mark_column(qname_) : "") + " FROM " +
                          qname_ + " WHERE 1 = 1" + base_where();
        std::vector<param> ps = filter_params_;
        const char* cmp =
            asc ? (b == bound::from ? " >= " : " > ") : (b == bound::from ? " <= " : " < ");
        if (order_ == 0) {
            if (b != bound::none) {
                sql += std::string(" AND recno") + cmp + "?";
                ps.push_back(param::of_int(cur_.recno));
            }
            sql += std::string(" ORDER BY recno") + dir;
        } else {
            const std::string k = tag_column(def_.tags[static_cast<size_t>(order_ - 1)].name);
            if (b != bound::none) {
                sql += " AND (" + k + ", recno)" + cmp + "(?, ?)";
                ps.push_back(param::of_text(cur_.keys[static_cast<size_t>(order_ - 1)]));
                ps.push_back(param::of_int(cur_.recno));
            }
            sql += " ORDER BY " + k + dir + ", recno" + dir;
        }
        sql += " LIMIT ?";
        ps.push_back(param::of_int(limit));
        return select(sql, ps, op, "table::walk", __LINE__, passed, with_mark);
    }

    // The key mark of the row of the table or subquery named outer, as a
    // column (with its comma); "" without a mark: a range of the other
    // table's key index, from the padded text to the end of the keys that
    // start with it.
    std::string mark_column(const std::string& outer) const {
        if (!mark_) return {};
        const std::string text = "rtrim(" + outer + "." + mark_->field + ")";
        const std::string padded = "orb_pad(" + text + ", " + mark_->width + ")";
        const std::string key = "z." + mark_->key;
        return ", CASE WHEN " + text + " = '' OR length(" + text + ") > " + mark_->width +
               " THEN 0 WHEN EXISTS (SELECT 1 FROM " + mark_->other + " AS z WHERE " + key +
               " >= " + padded + " AND " + key + " < " + d_.eng->prefix_end_sql(padded) +
               " AND z._deleted = 0) THEN 1 ELSE 0 END";
    }

    // Makes the last of rows current when there are count of them, else
    // moves past the end (fwd) or the start. A walk from an end of the order
    // that finds nothing means no record is visible: eof and bof both.
    void position(const std::vector<row_data>& rows, int64_t count, bool fwd, bool from_end) {
        if (!rows.empty() && static_cast<int64_t>(rows.size()) == count) {
            set_current(rows.back());
            return;
        }
        clear_current();
        if (fwd)
            eof_ = true;
        else
            bof_ = true;
        if (rows.empty() && from_end) eof_ = bof_ = true;
    }

    void set_current(row_data r) {
        cur_ = std::move(r);
        has_ = true;
        eof_ = bof_ = false;
        ahead_ = {};
    }
    void clear_current() {
        has_ = false;
        eof_ = bof_ = false;
        cur_ = {};
        ahead_ = {};
    }

    row_data decode(const sql_row& st, bool with_mark = false) const {
        row_data r;
        r.recno = st.integer(0);
        r.deleted = st.integer(1) != 0;
        int i = 2;
        r.values.reserve(def_.fields.size());
        r.keys.reserve(def_.tags.size());
        for (const field_def& f : def_.fields) r.values.push_back(read_value(f, st, i++));
        for (size_t t = 0; t < def_.tags.size(); ++t) r.keys.emplace_back(st.text(i++));
        if (with_mark) r.marked = st.integer(i) != 0;
        return r;
    }

    // Runs a query with parameters, with the handler's retry; no rows after
    // a failure that the handler let pass.
    std::vector<row_data> select(const std::string& sql, const std::vector<param>& ps,
                                 const std::string& op, const char* proc, int line,
                                 int64_t* count_only = nullptr, bool with_mark = false) const {
        for (;;) {
            std::vector<row_data> rows;
            if (count_only) *count_only = 0;
            const bool ok = d_.eng->run(sql, ps, [&](const sql_row& r) {
                if (count_only) {
                    ++*count_only;
                    rows.clear();
                }
                rows.push_back(decode(r, with_mark));
            });
            if (ok) return rows;
            if (!d_.report_failure(def_.name, op, proc, line)) {
                if (count_only) *count_only = 0;
                return {};
            }
        }
    }

    bool select_scalar(const std::string& sql, int64_t& out, const std::string& op,
                       const char* proc, int line) const {
        return d_.run(
            sql, {}, [&](const sql_row& r) { out = r.integer(0); }, def_.name, op, proc, line);
    }

    void select_text(const std::string& sql, std::string& out) const {
        d_.eng->run(sql, {}, [&](const sql_row& r) { out = std::string(r.text(0)); });
    }

    bool write(const std::string& sql, const std::vector<param>& ps, const std::string& op,
               const char* proc, int line) {
        return d_.run(sql, ps, nullptr, def_.name, op, proc, line);
    }

    // Checks every value against its field before anything is written; the
    // first that does not fit is reported and nothing is stored.
    bool check_record(const record& fields, const std::string& op,
                      std::vector<std::pair<size_t, param>>& out) const {
        for (const field_value& fv : fields) {
            const int i = field_index(fv.name, "table::check");
            if (i < 0) return false;
            const field_def& f = def_.fields[static_cast<size_t>(i)];
            checked_value c = check_value(f, fv.v);
            if (!c.v) {
                report(err::numeric_overflow, file_part::data, f.name + ": " + c.reason,
                       op + " " + f.name, "table::check", __LINE__);
                return false;
            }
            std::erase_if(out, [&](const auto& p) { return p.first == static_cast<size_t>(i); });
            out.emplace_back(static_cast<size_t>(i), stored(f, *c.v));
        }
        return true;
    }

    bool mark(bool del) {
        sync();
        if (!has_) return false;
        const char* op = del ? "DELETE" : "RECALL";
        if (!write("UPDATE " + qname_ + " SET _deleted = ? WHERE recno = ?",
                   {param::of_int(del ? 1 : 0), param::of_int(cur_.recno)}, op, "table::mark",
                   __LINE__))
            return false;
        cur_.deleted = del;
        return true;
    }

    bool need_exclusive(const std::string& op) {
        if (mode_ == access::exclusive) return true;
        report(err::exclusive_required, file_part::data, "", op, "table::exclusive", __LINE__);
        return false;
    }

    database& db_;
    database::impl& d_;
    access mode_;
    database::impl::table_lock_handle lock_;
    table_def def_;
    uint64_t gen_ = 0;
    std::string qname_, cols_;
    int order_ = 0;
    bool desc_ = false;
    bool show_deleted_ = false;
    std::vector<condition> filter_;
    std::string filter_sql_;
    std::vector<param> filter_params_;
    mutable std::map<std::string, key_expr> exprs_;
    bool has_ = false, eof_ = false, bof_ = false;
    row_data cur_;
    int window_before_ = 0, window_after_ = 0;
    std::optional<marked> mark_;
    mutable seek_rows ahead_;
};

}  // namespace

std::unique_ptr<table> make_cursor_table(database& db, table_def def, access mode,
                                         database::impl::table_lock_handle lock) {
    return std::make_unique<cursor_table>(db, std::move(def), mode, std::move(lock));
}

}  // namespace orb::store
