#include "store/key_expr.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>

#include "common/codepage.h"
#include "store/field_codec.h"

namespace orb::store {

// A parsed expression. Text nodes ('C') have a fixed width; a bare field of
// another type ('N', 'D', 'T', 'L') appears only as the argument of the
// function that turns it into text, or alone, when it is converted with the
// field's own width.
struct key_expr::node {
    enum kind_t { field, upper_f, str_f, dtoc_f, ttoc_f, concat, literal } kind = field;
    char type = 'C';
    int width = 0;
    int decimals = 0;
    size_t field_index = 0;
    std::string text;  // literal
    std::vector<std::shared_ptr<const node>> kids;
};

namespace {

using node = key_expr::node;
using node_ptr = std::shared_ptr<const node>;

struct token {
    enum kind_t { ident, number, str, punct, end } kind = end;
    std::string text;
};

class parser {
  public:
    parser(std::string_view src, const table_def& def) : src_(src), def_(def) { next(); }

    node_ptr parse_all() {
        node_ptr n = parse_sum();
        if (!n) return nullptr;
        if (tok_.kind != token::end) return fail("nieoczekiwany znak '" + tok_.text + "'");
        return as_text(n);
    }
    const std::string& error() const { return error_; }

  private:
    node_ptr fail(std::string m) {
        if (error_.empty()) error_ = std::move(m);
        return nullptr;
    }

    void next() {
        while (pos_ < src_.size() && std::isspace(static_cast<unsigned char>(src_[pos_]))) ++pos_;
        tok_ = {};
        if (pos_ >= src_.size()) return;
        const char c = src_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t b = pos_;
            while (pos_ < src_.size() &&
                   (std::isalnum(static_cast<unsigned char>(src_[pos_])) || src_[pos_] == '_'))
                ++pos_;
            tok_ = {token::ident, std::string(src_.substr(b, pos_ - b))};
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t b = pos_;
            while (pos_ < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_])))
                ++pos_;
            tok_ = {token::number, std::string(src_.substr(b, pos_ - b))};
        } else if (c == '\'' || c == '"') {
            size_t e = src_.find(c, pos_ + 1);
            if (e == std::string_view::npos) {
                tok_ = {token::punct, std::string(1, c)};
                pos_ = src_.size();
                fail("niezamknięty tekst");
                return;
            }
            tok_ = {token::str, std::string(src_.substr(pos_ + 1, e - pos_ - 1))};
            pos_ = e + 1;
        } else {
            tok_ = {token::punct, std::string(1, c)};
            ++pos_;
        }
    }

    bool accept(const char* p) {
        if (tok_.kind == token::punct && tok_.text == p) {
            next();
            return true;
        }
        return false;
    }

    // Converts a bare non-text field to its key text.
    node_ptr as_text(const node_ptr& n) {
        if (!n || n->type == 'C') return n;
        auto w = std::make_shared<node>();
        w->type = 'C';
        w->kids = {n};
        switch (n->type) {
            case 'N':
                w->kind = node::str_f;
                w->width = n->width;
                w->decimals = n->decimals;
                break;
            case 'D':
                w->kind = node::dtoc_f;
                w->width = 10;
                break;
            case 'T':
                w->kind = node::ttoc_f;
                w->width = 19;
                break;
            default:
                return fail("pole logiczne w kluczu indeksu");
        }
        return w;
    }

    node_ptr parse_sum() {
        node_ptr left = parse_term();
        while (left && accept("+")) {
            node_ptr right = parse_term();
            if (!right) return nullptr;
            left = as_text(left);
            right = as_text(right);
            if (!left || !right) return nullptr;
            auto c = std::make_shared<node>();
            c->kind = node::concat;
            c->type = 'C';
            c->width = left->width + right->width;
            c->kids = {left, right};
            left = c;
        }
        return left;
    }

    node_ptr parse_term() {
        if (!error_.empty()) return nullptr;
        if (accept("(")) {
            node_ptr n = parse_sum();
            if (n && !accept(")")) return fail("brak ')'");
            return n;
        }
        if (tok_.kind == token::str) {
            auto n = std::make_shared<node>();
            n->kind = node::literal;
            n->text = tok_.text;
            n->width = static_cast<int>(utf8_length(tok_.text));
            next();
            return n;
        }
        if (tok_.kind != token::ident) return fail("oczekiwano nazwy pola lub funkcji");
        const std::string name = tok_.text;
        next();
        if (accept("(")) return parse_call(lower(name));
        const field_def* f = def_.field(name);
        if (!f) return fail("nieznane pole '" + upper(name) + "'");
        auto n = std::make_shared<node>();
        n->kind = node::field;
        n->type = f->type;
        n->width = f->width;
        n->decimals = f->decimals;
        n->field_index = static_cast<size_t>(f - def_.fields.data());
        return n;
    }

    bool parse_int(int& out) {
        if (tok_.kind != token::number || tok_.text.size() > 4) return false;
        out = std::stoi(tok_.text);
        next();
        return true;
    }

    node_ptr parse_call(const std::string& fn) {
        node_ptr arg = parse_sum();
        if (!arg) return nullptr;
        auto n = std::make_shared<node>();
        n->type = 'C';
        n->kids = {arg};
        if (fn == "upper") {
            arg = as_text(arg);
            if (!arg) return nullptr;
            n->kids = {arg};
            n->kind = node::upper_f;
            n->width = arg->width;
        } else if (fn == "str") {
            if (arg->type != 'N') return fail("str() wymaga pola liczbowego");
            n->kind = node::str_f;
            n->width = 10;
            n->decimals = 0;
            if (accept(",")) {
                if (!parse_int(n->width) || n->width < 1 || n->width > 255)
                    return fail("str(): zła szerokość");
                if (accept(",") && (!parse_int(n->decimals) || n->decimals > 30))
                    return fail("str(): złe miejsca");
            }
        } else if (fn == "dtoc" || fn == "ttoc") {
            if (arg->type != 'D' && arg->type != 'T') return fail(fn + "() wymaga pola daty");
            n->kind = fn == "dtoc" ? node::dtoc_f : node::ttoc_f;
            n->width = fn == "dtoc" ? 10 : 19;
        } else {
            return fail("nieznana funkcja '" + fn + "'");
        }
        if (!accept(")")) return fail("brak ')'");
        return n;
    }

    std::string_view src_;
    const table_def& def_;
    size_t pos_ = 0;
    token tok_;
    std::string error_;
};

std::string quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string sql_of(const node& n, const std::vector<field_def>& fields) {
    switch (n.kind) {
        case node::field: {
            const std::string col = quoted(fields[n.field_index].name);
            if (n.type == 'C') return "orb_pad(" + col + "," + std::to_string(n.width) + ")";
            return col;
        }
        case node::literal: {
            std::string q = "'";
            for (char c : n.text) q += c == '\'' ? std::string("''") : std::string(1, c);
            return q + "'";
        }
        case node::upper_f:
            return "orb_upper(" + sql_of(*n.kids[0], fields) + ")";
        case node::str_f:
            return "orb_str(" + sql_of(*n.kids[0], fields) + "," + std::to_string(n.width) + "," +
                   std::to_string(n.decimals) + ")";
        case node::dtoc_f:
            return "orb_dtoc(" + sql_of(*n.kids[0], fields) + ")";
        case node::ttoc_f:
            return "orb_ttoc(" + sql_of(*n.kids[0], fields) + ")";
        case node::concat:
            return "(" + sql_of(*n.kids[0], fields) + "||" + sql_of(*n.kids[1], fields) + ")";
    }
    return "''";
}

value raw_value(const node& n, const std::vector<value>& values) {
    return n.field_index < values.size() ? values[n.field_index] : value{};
}

std::string text_of(const node& n, const std::vector<value>& values) {
    switch (n.kind) {
        case node::field: {
            const value v = raw_value(n, values);
            const auto* s = std::get_if<std::string>(&v);
            return utf8_pad(s ? *s : std::string(), static_cast<size_t>(n.width));
        }
        case node::literal:
            return n.text;
        case node::upper_f:
            return upper(text_of(*n.kids[0], values));
        case node::str_f: {
            const value v = raw_value(*n.kids[0], values);
            const auto* d = std::get_if<double>(&v);
            return str_text(d ? *d : 0.0, n.width, n.decimals);
        }
        case node::dtoc_f:
        case node::ttoc_f: {
            const value v = raw_value(*n.kids[0], values);
            const auto* d = std::get_if<date_time>(&v);
            const date_time dt = d ? *d : date_time{};
            return n.kind == node::dtoc_f ? dtoc_text(dt) : ttoc_text(dt);
        }
        case node::concat:
            return text_of(*n.kids[0], values) + text_of(*n.kids[1], values);
    }
    return {};
}

// SQL functions. A NULL argument is an empty value. They run for every key
// column of every written row, so the common case (ASCII text, as codes and
// most names are) is served from a reused buffer without allocating.
std::string_view arg_view(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string_view(reinterpret_cast<const char*>(t),
                                static_cast<size_t>(sqlite3_value_bytes(v)))
             : std::string_view();
}

bool is_ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The result text, copied once by SQLite. Text without a NUL byte is handed
// over with its terminator: a function that takes the result as its argument
// then reads it in place, where SQLite would otherwise copy it again only to
// terminate it.
void result_text(sqlite3_context* ctx, const std::string& s) {
    const bool terminated = std::memchr(s.data(), 0, s.size()) == nullptr;
    sqlite3_result_text(ctx, s.c_str(), terminated ? -1 : static_cast<int>(s.size()),
                        SQLITE_TRANSIENT);
}

// A per-thread scratch buffer for results; it keeps its capacity.
std::string& scratch() {
    thread_local std::string buf;
    buf.clear();
    return buf;
}

void fn_pad(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int wi = sqlite3_value_int(argv[1]);
    const size_t w = static_cast<size_t>(wi < 0 ? 0 : wi);
    const std::string_view s = arg_view(argv[0]);
    if (!is_ascii(s)) {
        result_text(ctx, utf8_pad(s, w));
        return;
    }
    std::string& out = scratch();
    out.assign(s.substr(0, w));
    out.append(w - out.size(), ' ');
    result_text(ctx, out);
}

void fn_upper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view s = arg_view(argv[0]);
    if (!is_ascii(s)) {
        result_text(ctx, upper(s));
        return;
    }
    std::string& out = scratch();
    out.assign(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    result_text(ctx, out);
}

void fn_str(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const double x = sqlite3_value_double(argv[0]);
    const int w = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    const int d = argc > 2 ? sqlite3_value_int(argv[2]) : 0;
    if (w < 1 || w > 255 || d < 0 || d > 30) {
        sqlite3_result_error(ctx, "str(): zła szerokość lub liczba miejsc", -1);
        return;
    }
    result_text(ctx, str_text(x, w, d));
}

date_time arg_date(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return {};
    auto d = parse_iso(arg_view(v));
    return d ? *d : date_time{};
}

void fn_dtoc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    result_text(ctx, dtoc_text(arg_date(argv[0])));
}

void fn_ttoc(sqlite3_context* ctx, int, sqlite3_value** argv) {
    result_text(ctx, ttoc_text(arg_date(argv[0])));
}

}  // namespace

key_expr::key_expr(std::shared_ptr<const node> root, std::vector<field_def> fields)
    : root_(std::move(root)), fields_(std::move(fields)) {}
key_expr::key_expr(const key_expr&) = default;
key_expr& key_expr::operator=(const key_expr&) = default;
key_expr::key_expr(key_expr&&) noexcept = default;
key_expr& key_expr::operator=(key_expr&&) noexcept = default;
key_expr::~key_expr() = default;

result<key_expr> key_expr::parse(std::string_view text, const table_def& def) {
    parser p(text, def);
    node_ptr root = p.parse_all();
    if (!root)
        return status::failure("Błędne wyrażenie klucza \"" + std::string(text) +
                               "\": " + p.error());
    return key_expr(std::move(root), def.fields);
}

std::string key_expr::sql() const {
    return sql_of(*root_, fields_);
}
int key_expr::width() const {
    return root_->width;
}
std::string key_expr::eval(const std::vector<value>& values) const {
    return text_of(*root_, values);
}

int register_key_functions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct def {
        const char* name;
        int argc;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const def defs[] = {
        {"orb_pad", 2, fn_pad},   {"orb_upper", 1, fn_upper}, {"orb_str", 3, fn_str},
        {"orb_str", 2, fn_str},   {"orb_str", 1, fn_str},     {"orb_dtoc", 1, fn_dtoc},
        {"orb_ttoc", 1, fn_ttoc}, {"str", 3, fn_str},         {"str", 2, fn_str},
        {"str", 1, fn_str},       {"dtoc", 1, fn_dtoc},       {"ttoc", 1, fn_ttoc},
    };
    for (const def& d : defs) {
        int rc = sqlite3_create_function_v2(db, d.name, d.argc, flags, nullptr, d.fn, nullptr,
                                            nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

}  // namespace orb::store
