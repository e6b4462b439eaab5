// Rate tables written the way the central bank writes them (ISO-8859-2,
// decimal commas), and a data folder with TAB_KUR holding the four undated
// start-up records, for the reader and download tests.
#pragma once

#include <iconv.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/dates.h"
#include "rates/nbp_download.h"
#include "shell/settings_groups.h"
#include "support/data_folder.h"
#include "support/http_server.h"

namespace orb::test {

struct nbp_pos {
    std::string name, mult, code, rate1, rate2;  // rate2: the selling rate of table C
};

inline std::string latin2(const std::string& utf8) {
    iconv_t cd = iconv_open("ISO-8859-2", "UTF-8");
    std::string out(utf8.size() + 1, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size(), out_left = out.size();
    char* dst = out.data();
    iconv(cd, &in, &in_left, &dst, &out_left);
    iconv_close(cd);
    out.resize(out.size() - out_left);
    return out;
}

// A table document; kind 'A' or 'C'; date "2012-01-09".
inline std::string nbp_doc(char kind, const std::string& number, const std::string& date,
                           const std::vector<nbp_pos>& positions) {
    std::string s = "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<tabela_kursow typ=\"";
    s += kind;
    s += "\">\n<numer_tabeli>" + number + "</numer_tabeli>\n";
    if (kind == 'C') s += "<data_notowania>" + date + "</data_notowania>\n";
    s += "<data_publikacji>" + date + "</data_publikacji>\n";
    for (const auto& p : positions) {
        s += "<pozycja>\n<nazwa_waluty>" + p.name + "</nazwa_waluty>\n<przelicznik>" + p.mult +
             "</przelicznik>\n<kod_waluty>" + p.code + "</kod_waluty>\n";
        if (kind == 'A') {
            s += "<kurs_sredni>" + p.rate1 + "</kurs_sredni>\n";
        } else {
            s += "<kurs_kupna>" + p.rate1 + "</kurs_kupna>\n<kurs_sprzedazy>" + p.rate2 +
                 "</kurs_sprzedazy>\n";
        }
        s += "</pozycja>\n";
    }
    s += "</tabela_kursow>\n";
    return latin2(s);
}

inline date_time day_of(int y, int m, int d) {
    return date_time{y, m, d, 0, 0, 0};
}

inline std::string iso(const date_time& d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year, d.month, d.day);
    return b;
}

// The table number as the bank writes it: "005/A/NBP/2012".
inline std::string bank_number(int n, char kind, int year) {
    char b[32];
    std::snprintf(b, sizeof b, "%03d/%c/NBP/%d", n, kind, year);
    return b;
}

// A pair of tables A and C of number n on day d, EUR at eur (and the
// others fixed), HUF per 100 units.
inline void put_pair(const http_server& srv, int n, const date_time& d, const std::string& eur) {
    const std::vector<nbp_pos> a = {{"dolar amerykański", "1", "USD", "3,1000", ""},
                                    {"euro", "1", "EUR", eur, ""},
                                    {"forint (Węgry)", "100", "HUF", "1,2500", ""}};
    const std::vector<nbp_pos> c = {{"dolar amerykański", "1", "USD", "3,0500", "3,1500"},
                                    {"euro", "1", "EUR", "4,1000", "4,2000"},
                                    {"forint (Węgry)", "100", "HUF", "1,2000", "1,3000"}};
    srv.put_table(rates::table_name(rates::table_kind::a, n, d),
                  nbp_doc('A', bank_number(n, 'A', d.year), iso(d), a));
    srv.put_table(rates::table_name(rates::table_kind::c, n, d),
                  nbp_doc('C', bank_number(n, 'C', d.year), iso(d), c));
}

// A data folder with TAB_KUR and its four undated start-up records, the
// settings at their defaults and the clock on today.
struct rates_folder : data_folder<null_error_sink> {
    explicit rates_folder(date_time today) : data_folder({"TAB_KUR"}) {
        clock.set(today);
        for (const auto& g : shell::settings_groups()) shell::set_group_defaults(ctx.settings, g);
        // Tests talk to 127.0.0.1 only: a test that names no server gets a closed port.
        use("http://127.0.0.1:9");
        for (auto [code, r] : {std::pair{"PLN", 1.0}, {"ZLP", 1.0}, {"EUR", 4.0}, {"USD", 3.0}})
            add("TAB_KUR", {{{"WALUTA", std::string(code)},
                             {"KURS_KP", r},
                             {"KURS_SP", r},
                             {"KURS_KD", r},
                             {"KURS_SD", r},
                             {"KURS_SR", r}}});
    }
    void use(const std::string& url) {
        ctx.settings.set("nbp_url", shell::setting_value::of_text(url));
    }
    // TAB_KUR's dated records as "DATE CODE TABELA SR KD SD" lines in order 2.
    std::vector<std::string> dated() {
        std::vector<std::string> out;
        for (const auto& r : rows("TAB_KUR", 2)) {
            std::string line;
            date_time d;
            for (const auto& f : r) {
                if (f.name == "DATA") d = std::get<date_time>(f.v);
            }
            if (d.empty()) continue;
            char b[160];
            auto num = [&](const char* n) {
                for (const auto& f : r)
                    if (f.name == n) return std::get<double>(f.v);
                return -1.0;
            };
            auto txt = [&](const char* n) {
                for (const auto& f : r)
                    if (f.name == n) {
                        std::string s = std::get<std::string>(f.v);
                        while (!s.empty() && s.back() == ' ') s.pop_back();
                        return s;
                    }
                return std::string();
            };
            std::snprintf(b, sizeof b, "%s %s %s %.8f %.8f %.8f", dtoc(d).c_str(),
                          txt("WALUTA").c_str(), txt("TABELA").c_str(), num("KURS_SR"),
                          num("KURS_KD"), num("KURS_SD"));
            out.push_back(b);
        }
        return out;
    }
};

// A view that records what the download showed.
struct recording_view : rates::download_view {
    std::vector<std::string> texts, counts;
    std::vector<rates::table_read> stored;
    void working_on(const std::string& t) override { texts.push_back(t); }
    void countdown(const std::string& t) override { counts.push_back(t); }
    void table_stored(const rates::table_read& r) override { stored.push_back(r); }
};

}  // namespace orb::test
