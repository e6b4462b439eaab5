#include "rates/rate_store.h"

#include "common/codepage.h"
#include "common/dates.h"
#include "store/table.h"

namespace orb::rates {
namespace {

constexpr size_t code_width = 3;     // WALUTA
constexpr size_t tabela_width = 15;  // TABELA

std::unique_ptr<store::table> by_date(store::database& db, bool descending) {
    if (!db.has_table("TAB_KUR")) return nullptr;
    auto t = db.open("TAB_KUR", store::access::shared);
    if (!t || !t->set_order(2, descending)) return nullptr;
    return t;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

newest_entry entry_of(const store::table& t) {
    newest_entry e;
    e.date = t.date("DATA");
    e.number = table_number(t.text("TABELA"));
    return e;
}

}  // namespace

int table_number(std::string_view tabela) {
    std::string_view lead;
    if (tabela.size() >= 3 && is_digit(tabela[2]))
        lead = tabela.substr(0, 3);
    else if (tabela.size() >= 2 && is_digit(tabela[1]))
        lead = tabela.substr(0, 2);
    else
        lead = tabela.substr(0, 1);
    int n = 0;
    for (const char c : lead) {
        if (!is_digit(c)) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

newest_entry newest_stored(store::database& db) {
    auto t = by_date(db, true);
    if (!t) return {};
    t->go_top();
    if (t->eof()) return {};
    return entry_of(*t);
}

newest_entry newest_before(store::database& db, const date_time& day) {
    if (day.empty()) return {};
    auto t = by_date(db, true);
    if (!t) return {};
    // Descending, a near seek of the day before stays on the newest key not
    // after it.
    t->seek(dtoc(add_days(day, -1)), true);
    if (t->eof()) return {};
    newest_entry e = entry_of(*t);
    if (e.date.empty() || e.date.year != day.year || !(e.date < day)) return {};
    return e;
}

rate_writer::rate_writer(store::database& db) : db_(db), cursor_(by_date(db, false)) {}

rate_writer::~rate_writer() = default;

int rate_writer::store(const nbp_table& tab) {
    if (!cursor_) return -1;
    store::table& t = *cursor_;
    const bool a = tab.kind == table_kind::a;
    const std::string date_key = dtoc(tab.published);
    const std::string number = utf8_left(tab.number, tabela_width);
    // One transaction per table: a failed write undoes all of it.
    if (!db_.begin()) return -1;
    // A date with no record yet (a new table A) needs no seek per position.
    bool date_known = t.seek(date_key);
    int written = 0;
    for (const nbp_position& p : tab.positions) {
        if (!p.problem.empty()) continue;
        const std::string code = utf8_pad(p.code, code_width);
        bool ok = false;
        if (date_known && t.seek(date_key + code)) {
            ok = a ? t.replace({{"KURS_SR", p.mid}, {"TABELA", number}})
                   : t.replace({{"KURS_KD", p.buying}, {"KURS_SD", p.selling}});
        } else if (a) {
            ok = t.append({{"WALUTA", code},
                           {"DATA", tab.published},
                           {"TABELA", number},
                           {"KURS_SR", p.mid}});
        } else {
            ok = t.append({{"WALUTA", code},
                           {"DATA", tab.published},
                           {"KURS_KD", p.buying},
                           {"KURS_SD", p.selling}});
        }
        if (!ok) {
            db_.rollback();
            return -1;
        }
        // A position may repeat a code of the table: from now on, seek.
        date_known = true;
        ++written;
    }
    if (!db_.commit()) {
        db_.rollback();
        return -1;
    }
    return written;
}

int store_table(store::database& db, const nbp_table& tab) {
    rate_writer w(db);
    return w.store(tab);
}

std::vector<std::string> newest_codes(store::database& db, size_t max) {
    std::vector<std::string> codes;
    auto t = by_date(db, true);
    if (!t) return codes;
    t->go_top();
    if (t->eof()) return codes;
    const date_time newest = t->date("DATA");
    if (newest.empty()) return codes;
    while (!t->eof() && codes.size() < max && t->date("DATA") == newest) {
        std::string c = t->text("WALUTA");
        while (!c.empty() && c.back() == ' ') c.pop_back();
        codes.push_back(std::move(c));
        t->skip(1);
    }
    return codes;
}

}  // namespace orb::rates
