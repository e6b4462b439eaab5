#include "vehicles/price_config.h"

#include <cmath>

#include "common/codepage.h"
#include "orders/temp_table.h"
#include "rates/zloty_converter.h"
#include "store/bulk_append.h"
#include "store/field_codec.h"
#include "vehicles/sale_fields.h"
#include "vehicles/vehicle_tables.h"

namespace orb::vehicles {

namespace {

constexpr size_t code_width = 3;
constexpr int fetch_window = 512;
constexpr const char* wide_mask = "999,999,999,999,999.99";

std::string code3(std::string_view s) {
    return utf8_pad(utf8_left(s, code_width), code_width);
}

// The position as its key text: three characters, right-aligned.
std::string position3(int n) {
    return store::str_text(n, 3);
}

// Field positions of a table by name, looked up once.
struct columns {
    explicit columns(const store::table_def& d) : def(d) {}
    size_t at(std::string_view name) const {
        for (size_t i = 0; i < def.fields.size(); ++i)
            if (def.fields[i].name == name) return i;
        return def.fields.size();
    }
    const store::table_def& def;
};

std::string text_of(const store::row& r, size_t i) {
    if (i >= r.values.size()) return {};
    if (auto* s = std::get_if<std::string>(&r.values[i])) return orders::rtrim(*s);
    return {};
}
double number_of(const store::row& r, size_t i) {
    if (i >= r.values.size()) return 0;
    if (auto* d = std::get_if<double>(&r.values[i])) return *d;
    return 0;
}
std::string raw_text(const store::row& r, size_t i) {
    if (i >= r.values.size()) return {};
    if (auto* s = std::get_if<std::string>(&r.values[i])) return *s;
    return {};
}

// Every record of t (in its current order) from the first whose key starts
// with prefix while same(row) holds.
template <class Same, class Each>
void walk(store::table& t, const std::string& prefix, Same same, Each each) {
    if (!t.seek(prefix)) return;
    for (;;) {
        std::vector<store::row> rows = t.fetch(fetch_window);
        for (const store::row& r : rows) {
            if (!same(r)) return;
            each(r);
        }
        if (rows.size() < static_cast<size_t>(fetch_window)) return;
        if (!t.go(rows.back().recno) || t.skip(1) != 1) return;
    }
}

}  // namespace

std::string option_row::kind_text() const {
    return std::string(standard == "T" ? "S" : "") + (opcja == "T" ? "O" : "");
}

std::string option_row::description() const {
    return alltrim(opis_1) + " " + alltrim(opis_2);
}

store::table_def wp_tmp_def() {
    store::table_def d;
    d.name = "WP_TMP";
    d.fields = {{"KOD_WP", 'C', 3, 0},   {"OPIS_1", 'C', 120, 0}, {"OPIS_2", 'C', 120, 0},
                {"CENA_Z", 'N', 16, 2},  {"WALUTA_Z", 'C', 3, 0}, {"CENA_R", 'N', 16, 2},
                {"WALUTA_R", 'C', 3, 0}, {"CENA_S", 'N', 16, 2},  {"WALUTA_S", 'C', 3, 0},
                {"STANDARD", 'C', 1, 0}, {"OPCJA", 'C', 1, 0},    {"REKORD", 'N', 8, 0},
                {"WYBOR", 'C', 1, 0},    {"WYKLUCZ", 'C', 120, 0}};
    return d;
}

std::string price_text(double v) {
    const double a = std::fabs(v);
    return orders::mask_number(v, a >= 999999999.995 ? wide_mask : price_mask);
}

std::string totals_text(const price_totals& t) {
    return "RAZEM (netto): cena zakupu: " + price_text(t.zakup) +
           " zł, cena dla dealera: " + price_text(t.dealer) +
           "zł, cena dla klienta: " + price_text(t.klient) + "zł";
}

price_config::price_config(shell::context& ctx) : ctx_(ctx) {
    for (int n = 1; n <= make_count; ++n) {
        const std::string k = alltrim(ctx_.settings.text("ces_k_" + std::to_string(n)));
        const std::string m = alltrim(ctx_.settings.text("ces_m_" + std::to_string(n)));
        choice_button& b = makes_[size_t(n - 1)];
        if (!k.empty() && !m.empty()) {
            b.caption = "(" + k + ") - " + m;
            b.enabled = true;
            b.code = k;
        }
    }
    choose_make(1);
}

std::string price_config::make_code() const {
    if (make_ < 1 || make_ > make_count || !makes_[size_t(make_ - 1)].enabled) return {};
    return code3(ctx_.settings.text("ces_k_" + std::to_string(make_)));
}

std::string price_config::versions_label() const {
    return model_code_.empty() ? "Wersje" : "Wersje modelu (" + model_code_ + ")";
}

std::string price_config::options_label() const {
    if (!version_shown_) return "Lista opcji";
    return "Lista opcji wersji (" + model_code_ + ") (" + version_code_ + ")";
}

void price_config::choose_make(int n) {
    make_ = n;
    models_.fill({});
    versions_.fill({});
    const std::string code = make_code();
    if (store::table* md = code.empty() ? nullptr : model_table(ctx_); md && md->set_order(1)) {
        const columns c(md->def());
        const size_t mr = c.at("KOD_MR"), md_ = c.at("KOD_MD"), poz = c.at("POZYCJA"),
                     naz = c.at("NAZWA");
        walk(
            *md, code, [&](const store::row& r) { return raw_text(r, mr) == code; },
            [&](const store::row& r) {
                const double p = number_of(r, poz);
                if (p < 1 || p > model_count) return;
                choice_button& b = models_[size_t(p) - 1];
                b.caption = "(" + raw_text(r, md_) + ") - " + text_of(r, naz);
                b.enabled = true;
                b.code = text_of(r, md_);
            });
    }
    options_.clear();
    tmp_recnos_.clear();
    version_shown_ = false;
    model_name_.clear();
    model_code_.clear();
    version_name_.clear();
    version_code_.clear();
    choose_model(1);
}

void price_config::choose_model(int m) {
    model_ = m;
    model_name_.clear();
    model_code_.clear();
    const std::string code = make_code();
    store::table* md = code.empty() ? nullptr : model_table(ctx_);
    if (md && md->set_order(1) && md->seek(code + position3(m))) {
        model_name_ = orders::rtrim(md->text("NAZWA"));
        model_code_ = md->text("KOD_MD");
    }
    version_name_.clear();
    version_code_.clear();
    versions_.fill({});
    if (!model_code_.empty()) {
        if (store::table* wr = version_table(ctx_); wr && wr->set_order(1)) {
            const columns c(wr->def());
            const size_t mr = c.at("KOD_MR"), mdc = c.at("KOD_MD"), wrc = c.at("KOD_WR"),
                         poz = c.at("POZYCJA"), naz = c.at("NAZWA");
            const std::string key = code + code3(model_code_);
            walk(
                *wr, key,
                [&](const store::row& r) { return raw_text(r, mr) + raw_text(r, mdc) == key; },
                [&](const store::row& r) {
                    const double p = number_of(r, poz);
                    if (p < 1 || p > version_count) return;
                    choice_button& b = versions_[size_t(p) - 1];
                    b.caption = "(" + raw_text(r, wrc) + ") - " + text_of(r, naz);
                    b.enabled = true;
                    b.code = text_of(r, wrc);
                });
        }
    }
    choose_version(1);
}

void price_config::choose_version(int v) {
    version_ = v;
    version_name_.clear();
    version_code_.clear();
    cena_z_ = cena_r_ = cena_s_ = 0;
    waluta_z_.clear();
    waluta_r_.clear();
    waluta_s_.clear();
    options_.clear();
    tmp_recnos_.clear();
    version_shown_ = false;
    const std::string code = make_code();
    store::table* wr = code.empty() || model_code_.empty() ? nullptr : version_table(ctx_);
    if (wr && wr->set_order(1) && wr->seek(code + code3(model_code_) + position3(v))) {
        version_name_ = orders::rtrim(wr->text("NAZWA"));
        version_code_ = wr->text("KOD_WR");
        cena_z_ = wr->number("CENA_Z");
        cena_r_ = wr->number("CENA_R");
        cena_s_ = wr->number("CENA_S");
        waluta_z_ = wr->text("WALUTA_Z");
        waluta_r_ = wr->text("WALUTA_R");
        waluta_s_ = wr->text("WALUTA_S");
        version_shown_ = true;
    }
    // The option list is made afresh for every version, empty when there is
    // none at that position.
    build_options();
    compute_totals();
}

void price_config::build_options() {
    store::table* tmp = orders::recreate_temp(ctx_, wp_tmp_def(), wp_tmp_alias);
    store::table* wp = version_shown_ ? option_table(ctx_) : nullptr;
    if (!tmp || !wp || !wp->set_order(1)) return;
    const columns c(wp->def());
    const size_t mr = c.at("KOD_MR"), md = c.at("KOD_MD"), wrc = c.at("KOD_WR");
    const std::string key = make_code() + code3(model_code_) + code3(version_code_);
    const char* copied[] = {"KOD_WP",   "OPIS_1", "OPIS_2",   "CENA_Z",   "WALUTA_Z", "CENA_R",
                            "WALUTA_R", "CENA_S", "WALUTA_S", "STANDARD", "OPCJA",    "WYKLUCZ"};
    std::vector<size_t> from;
    std::vector<std::string> names;
    for (const char* f : copied) {
        from.push_back(c.at(f));
        names.emplace_back(f);
    }
    names.emplace_back("REKORD");
    auto loader = store::bulk_append::start(*tmp, names);
    if (!loader) return;
    store::database& temp = tmp->db();
    temp.begin();
    std::vector<store::value> rec;
    walk(
        *wp, key,
        [&](const store::row& r) {
            return raw_text(r, mr) + raw_text(r, md) + raw_text(r, wrc) == key;
        },
        [&](const store::row& r) {
            rec.clear();
            for (size_t k : from)
                rec.push_back(k < r.values.size() ? r.values[k] : store::value(std::string()));
            rec.emplace_back(static_cast<double>(r.recno));
            (void)(*loader)->add(rec);
        });
    temp.commit();
    tmp->set_order(0);
    tmp->go_top();
    const columns t(tmp->def());
    const size_t kod = t.at("KOD_WP"), o1 = t.at("OPIS_1"), o2 = t.at("OPIS_2"),
                 cz = t.at("CENA_Z"), wz = t.at("WALUTA_Z"), cr = t.at("CENA_R"),
                 wr = t.at("WALUTA_R"), cs = t.at("CENA_S"), ws = t.at("WALUTA_S"),
                 st = t.at("STANDARD"), op = t.at("OPCJA"), rk = t.at("REKORD"), wb = t.at("WYBOR"),
                 wk = t.at("WYKLUCZ");
    for (const store::row& r : tmp->fetch(static_cast<int>(tmp->reccount()))) {
        option_row o;
        o.kod_wp = text_of(r, kod);
        o.opis_1 = text_of(r, o1);
        o.opis_2 = text_of(r, o2);
        o.cena_z = number_of(r, cz);
        o.waluta_z = raw_text(r, wz);
        o.cena_r = number_of(r, cr);
        o.waluta_r = raw_text(r, wr);
        o.cena_s = number_of(r, cs);
        o.waluta_s = raw_text(r, ws);
        o.standard = text_of(r, st);
        o.opcja = text_of(r, op);
        o.rekord = static_cast<int64_t>(number_of(r, rk));
        o.wybor = text_of(r, wb);
        o.wyklucz = text_of(r, wk);
        options_.push_back(std::move(o));
        tmp_recnos_.push_back(r.recno);
    }
}

bool price_config::toggle(size_t i) {
    if (i >= options_.size() || options_[i].is_standard()) return false;
    option_row& o = options_[i];
    const std::string mark = o.chosen() ? "" : "T";
    store::table* tmp = ctx_.areas.at(wp_tmp_alias);
    if (!tmp || i >= tmp_recnos_.size() || !tmp->go(tmp_recnos_[i]) || !tmp->replace("WYBOR", mark))
        return false;
    o.wybor = mark;
    compute_totals();
    return true;
}

void price_config::compute_totals() {
    rates::zloty_converter cnv(ctx_.areas.container());
    price_totals t;
    t.zakup = cnv.cnv_c(cena_z_, waluta_z_);
    t.dealer = cnv.cnv_c(cena_r_, waluta_r_);
    t.klient = cnv.cnv_c(cena_s_, waluta_s_);
    for (const option_row& o : options_) {
        if (!o.is_standard() && !o.chosen()) continue;
        t.zakup += cnv.cnv_c(o.cena_z, o.waluta_z);
        t.dealer += cnv.cnv_c(o.cena_r, o.waluta_r);
        t.klient += cnv.cnv_c(o.cena_s, o.waluta_s);
    }
    totals_ = t;
}

}  // namespace orb::vehicles
