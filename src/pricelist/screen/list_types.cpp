#include "pricelist/screen/list_types.h"

#include <algorithm>

#include "common/codepage.h"
#include "common/dates.h"
#include "common/rounding.h"
#include "common/text.h"
#include "rates/rate_lookup.h"
#include "store/catalogue.h"

namespace orb::pricelist {

// The list types, in the screen's order (the basic list first): each is a
// unit of its own (list_x.cpp, and the import format's file of the others).
extern const list_type_spec list_x, list_n, list_p, list_m, list_d, list_s, list_z, list_v, list_u,
    list_f;

namespace {

constexpr int max_column_width = 40;

const std::vector<const list_type_spec*>& specs() {
    static const std::vector<const list_type_spec*> s = {
        &list_x, &list_n, &list_p, &list_m, &list_d, &list_s, &list_z, &list_v, &list_u, &list_f};
    return s;
}

int shown_width(const store::field_def* f, column_kind kind) {
    switch (kind) {
        case column_kind::currency:
            return 3;
        case column_kind::gross_cena_d:
            return f ? f->width + 2 : 12;
        case column_kind::date_of:
            return 10;
        case column_kind::field:
            break;
    }
    if (!f) return 10;
    if (f->type == 'D') return 10;
    if (f->type == 'T') return 19;
    return f->width;
}

std::vector<list_type> build() {
    std::vector<list_type> out;
    for (const list_type_spec* sp : specs()) {
        const list_type_spec& s = *sp;
        list_type t;
        t.letters = s.letters;
        t.table = s.table;
        t.format = s.format;
        t.price_field = s.priced_by_cena_d ? "CENA_D" : "CENA";
        t.unit_and_vat_from_record = t.letters == "V";
        t.indeks_from_record = t.letters == "X";
        t.substitute_colours = t.letters == "X";
        const auto def = store::find_table(t.table);
        for (const auto& c : s.columns) {
            grid_column g;
            g.caption = c.caption;
            g.field = c.field;
            g.kind = c.kind;
            const store::field_def* f = def && !g.field.empty() ? def->field(g.field) : nullptr;
            if (f) {
                g.pos = static_cast<int>(f - def->fields.data());
                g.type = f->type;
                g.decimals = f->decimals;
                // Prices show with two decimals in every list, whatever the
                // table keeps (the basic list keeps three).
                if (g.field.rfind("CENA", 0) == 0 && g.type == 'N') g.decimals = 2;
            }
            if (const store::field_def* vat = def ? def->field("VAT") : nullptr;
                vat && g.kind == column_kind::gross_cena_d)
                g.vat_pos = static_cast<int>(vat - def->fields.data());
            const int w =
                std::max<int>(static_cast<int>(utf8_length(g.caption)), shown_width(f, g.kind));
            g.width = std::min(w, max_column_width);
            t.columns.push_back(std::move(g));
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

const std::vector<list_type>& list_types() {
    static const std::vector<list_type> types = build();
    return types;
}

const list_type* find_list_type(std::string_view letter) {
    if (letter.empty() || letter[0] == ' ') return nullptr;
    const char c = static_cast<char>((letter[0] >= 'a' && letter[0] <= 'z') ? letter[0] - 'a' + 'A'
                                                                            : letter[0]);
    for (const auto& t : list_types())
        if (t.letters.find(c) != std::string::npos) return &t;
    return nullptr;
}

std::string cell_text(const list_type&, const grid_column& c,
                      const std::vector<store::value>& values, std::string_view currency) {
    if (c.kind == column_kind::currency) return std::string(currency);
    if (c.pos < 0 || static_cast<size_t>(c.pos) >= values.size()) return {};
    const store::value& v = values[static_cast<size_t>(c.pos)];
    if (c.kind == column_kind::gross_cena_d) {
        const double price = std::holds_alternative<double>(v) ? std::get<double>(v) : 0;
        double rate = 0;
        if (c.vat_pos >= 0 && static_cast<size_t>(c.vat_pos) < values.size())
            if (const auto* r = std::get_if<double>(&values[static_cast<size_t>(c.vat_pos)]))
                rate = *r;
        return money_text(price * (100 + rate) / 100);
    }
    if (const auto* s = std::get_if<std::string>(&v)) return trim_right(*s);
    if (const auto* d = std::get_if<double>(&v)) return fixed_text(*d, c.decimals);
    if (const auto* d = std::get_if<date_time>(&v)) {
        if (c.kind == column_kind::date_of || c.type != 'T') return dtoc(*d);
        return ttoc(*d);
    }
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "T" : "F";
    return {};
}

}  // namespace orb::pricelist
