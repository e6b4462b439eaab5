#include "orders/current_order.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "common/atomic_file.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "common/error_sink.h"
#include "formats/xls_read.h"
#include "formats/xls_write.h"
#include "orders/send_zam.h"
#include "orders/temp_table.h"
#include "store/field_codec.h"

namespace orb::orders {

namespace {

using formats::xls_cell;

// A number in a text cell: blanks around it, a decimal comma or point.
std::optional<double> number_in_text(std::string_view s) {
    std::string t;
    for (char c : s) {
        if (c == ' ') continue;
        t.push_back(c == ',' ? '.' : c);
    }
    if (t.empty()) return std::nullopt;
    double v = 0;
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

double cell_number(const xls_cell& c) {
    if (c.kind == xls_cell::number) return std::isfinite(c.number_value) ? c.number_value : 0;
    if (c.kind == xls_cell::text) return number_in_text(c.text_value).value_or(0);
    return 0;
}

// A number that does not fit a field of this width and decimals reads as 0,
// so one odd cell cannot stop the rest of the row from loading.
double fitting(double v, const store::field_def& f) {
    return store::number_fits(v, f.width, f.decimals) ? v : 0;
}

std::string cell_text(const xls_cell& c, int width) {
    std::string s;
    if (c.kind == xls_cell::text) {
        s = c.text_value;
    } else if (c.kind == xls_cell::number && std::isfinite(c.number_value)) {
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, c.number_value);
        if (ec == std::errc()) s.assign(buf, p);
    }
    return rtrim(utf8_left(s, static_cast<size_t>(width)));
}

// A date-time cell: our own text form, the reader's ("YYYY-MM-DD hh:mm:ss",
// or a date alone) or a day count from 1899-12-30 with the time as fraction.
date_time cell_date_time(const xls_cell& c) {
    if (c.kind == xls_cell::number && std::isfinite(c.number_value) && c.number_value >= 1 &&
        c.number_value < 2958466) {
        const double days = std::floor(c.number_value);
        const long long secs = std::llround((c.number_value - days) * 86400.0);
        const date_time base =
            from_day_number(day_number(date_time{1899, 12, 30}) + static_cast<long long>(days));
        return add_seconds(base, secs);
    }
    if (c.kind != xls_cell::text) return {};
    std::string t = c.text_value;
    for (char& ch : t)
        if (ch == '-' || ch == '/') ch = '.';
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (auto v = ctot(t)) return *v;
    if (t.size() >= 10)
        if (auto v = ctod(t.substr(0, 10))) return *v;
    return {};
}

store::record record_of_row(const std::vector<xls_cell>& row, const store::table_def& def) {
    store::record rec;
    const xls_cell blank;
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const store::field_def& f = def.fields[i];
        const xls_cell& c = i < row.size() ? row[i] : blank;
        switch (f.type) {
            case 'N':
                rec.push_back({f.name, fitting(cell_number(c), f)});
                break;
            case 'T':
                rec.push_back({f.name, cell_date_time(c)});
                break;
            default:
                rec.push_back({f.name, cell_text(c, f.width)});
                break;
        }
    }
    return rec;
}

void report(shell::context& ctx, int number, const std::string& message, const char* what) {
    if (ctx.errors) ctx.errors->report({number, message, what, "zam_akt", 0});
}

// Renames an unreadable workbook aside so that no later write replaces it.
void keep_aside(shell::context& ctx, const std::string& path) {
    const std::string stamp_text = ctx.clock ? stamp(ctx.clock->now()) : std::string("0");
    std::string target = path + ".bad-" + stamp_text;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec) && n < 1000; ++n)
        target = path + ".bad-" + stamp_text + "-" + std::to_string(n);
    std::filesystem::rename(path, target, ec);
}

}  // namespace

store::table_def zm_def() {
    return {"ZM",
            {{"KOD_PROD", 'C', 20, 0},
             {"NAZWA", 'C', 50, 0},
             {"JEDN_MIARY", 'C', 6, 0},
             {"CENA", 'N', 12, 2},
             {"VAT", 'N', 6, 2},
             {"ILOSC", 'N', 12, 2},
             {"TIME_REJ", 'T', 8, 0},
             {"PRIOR", 'C', 1, 0},
             {"INDEKS", 'N', 8, 0}},
            {}};
}

std::string order_file_path(const shell::context& ctx, const std::string& type_letter) {
    return ctx.sys_dir + "zam_akt_" + type_letter + ".XLS";
}

store::table* zm_table(shell::context& ctx) {
    return ctx.areas.at(zm_alias);
}

void clean_up(store::table& zm) {
    zm.set_order(0);
    zm.go_top();
    while (!zm.eof()) {
        if (zm.number("ILOSC") == 0) zm.remove();
        zm.skip(1);
    }
}

bool load_current_order(shell::context& ctx, const std::string& type_letter) {
    const store::table_def def = zm_def();
    store::table* zm = recreate_temp(ctx, def, zm_alias);
    if (!zm) return false;
    const std::string path = order_file_path(ctx, type_letter);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    const result<formats::xls_sheet> sheet = formats::read_xls_first_sheet(path, def.fields.size());
    if (!sheet) {
        report(ctx, err::xls_format, xls_bad_text, "append from xls");
        keep_aside(ctx, path);
        return false;
    }
    for (const std::string& note : sheet->notes) std::clog << path << ": " << note << '\n';
    store::database& db = zm->db();
    db.begin();
    // A row whose quantity reads as 0 (the header row, empty rows) would be
    // dropped by the clean-up at once: it is not appended at all.
    for (const auto& row : sheet->rows) {
        store::record rec = record_of_row(row, def);
        const auto qty = std::find_if(
            rec.begin(), rec.end(), [](const store::field_value& f) { return f.name == "ILOSC"; });
        if (qty == rec.end() || std::get<double>(qty->v) != 0) zm->append(rec);
    }
    db.commit();
    clean_up(*zm);
    return true;
}

bool save_current_order(shell::context& ctx, const std::string& type_letter) {
    store::table* zm = zm_table(ctx);
    if (!zm) return false;
    clean_up(*zm);
    const store::table_def def = zm_def();
    formats::xls_sheet sheet;
    std::vector<xls_cell> header;
    for (const auto& f : def.fields) header.push_back({xls_cell::text, 0, lower(f.name)});
    sheet.rows.push_back(std::move(header));
    for (const order_line& l : current_lines(ctx)) {
        auto text = [](const std::string& s) {
            return s.empty() ? xls_cell{} : xls_cell{xls_cell::text, 0, s};
        };
        auto num = [](double v) { return xls_cell{xls_cell::number, v, ""}; };
        sheet.rows.push_back({text(l.kod_prod), text(l.nazwa), text(l.jedn_miary), num(l.cena),
                              num(l.vat), num(l.ilosc), text(ttoc(l.time_rej)), text(l.prior),
                              num(l.indeks)});
    }
    const std::string path = order_file_path(ctx, type_letter);
    const status written = formats::write_xls(path, sheet, "zam_akt_" + type_letter);
    if (!written) {
        report(ctx, err::cannot_create, written.message(), "copy to xls");
        return false;
    }
    return true;
}

static_assert(max_order_lines == formats::xls_max_rows - 1, "one header row in the workbook");

bool refused_for_the_order_file(shell::context& ctx, double quantity, double price) {
    // ZM keeps both with 2 decimals: the values are checked as it will hold them.
    const std::string why = order_file_refusal(quantity, price, 2);
    if (why.empty()) return false;
    ctx.note->message(refusal_title, why, msg_icon::exclamation, msg_buttons::ok, refusal_ms);
    return true;
}

bool add_line(shell::context& ctx, const std::string& type_letter, const new_line& line) {
    store::table* zm = zm_table(ctx);
    if (!zm) return false;
    if (refused_for_the_order_file(ctx, line.ilosc, line.cena)) return false;
    if (current_lines(ctx).size() >= max_order_lines) {
        ctx.note->message(
            refusal_title,
            "Zamówienie ma już " + std::to_string(max_order_lines) +
                " pozycji, najwięcej ile mieści plik " +
                std::filesystem::path(order_file_path(ctx, type_letter)).filename().string() +
                " (" + std::to_string(formats::xls_max_rows) +
                " wierszy z nagłówkiem). Zarejestruj je i zacznij następne.",
            msg_icon::exclamation, msg_buttons::ok, refusal_ms);
        return false;
    }
    const bool added = zm->append({{"KOD_PROD", line.kod_prod},
                                   {"NAZWA", line.nazwa},
                                   {"JEDN_MIARY", line.jedn_miary},
                                   {"CENA", line.cena},
                                   {"VAT", line.vat},
                                   {"ILOSC", line.ilosc},
                                   {"TIME_REJ", ctx.clock->now()},
                                   {"PRIOR", std::string("S")},
                                   {"INDEKS", line.indeks}});
    clean_up(*zm);
    save_current_order(ctx, type_letter);
    return added;
}

std::vector<order_line> current_lines(shell::context& ctx) {
    std::vector<order_line> out;
    store::table* zm = zm_table(ctx);
    if (!zm) return out;
    zm->set_order(0);
    zm->go_top();
    while (!zm->eof()) {
        order_line l;
        l.recno = zm->recno();
        l.kod_prod = rtrim(zm->text("KOD_PROD"));
        l.nazwa = rtrim(zm->text("NAZWA"));
        l.jedn_miary = rtrim(zm->text("JEDN_MIARY"));
        l.cena = zm->number("CENA");
        l.vat = zm->number("VAT");
        l.ilosc = zm->number("ILOSC");
        l.time_rej = zm->date("TIME_REJ");
        l.prior = rtrim(zm->text("PRIOR"));
        l.indeks = zm->number("INDEKS");
        out.push_back(std::move(l));
        zm->skip(1);
    }
    return out;
}

order_totals make_totals(int64_t count, double quantity, double value) {
    order_totals t;
    t.count = count;
    t.quantity = quantity;
    t.value = value;
    t.count_caption = "ilość pozycji: " + mask_number(double(count), "99,999,999");
    t.quantity_caption = "ilość sztuk: " + mask_number(quantity, "99,999,999.99") + " szt.";
    t.value_caption = "wartość zamówienia: " + mask_number(value, "99,999,999.99") + " zł";
    return t;
}

order_totals totals_of(const std::vector<order_line>& lines) {
    double quantity = 0, value = 0;
    for (const auto& l : lines) {
        quantity += l.ilosc;
        value += l.ilosc * l.cena;
    }
    return make_totals(static_cast<int64_t>(lines.size()), quantity, value);
}

}  // namespace orb::orders
