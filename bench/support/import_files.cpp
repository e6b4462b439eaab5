#include "support/import_files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace orb::bench {

namespace {

// A line of `width` blanks with texts put at their 1-based columns.
struct line_builder {
    std::string l;
    explicit line_builder(size_t width) : l(width, ' ') {}
    line_builder& at(size_t col, const std::string& s) {
        l.replace(col - 1, s.size(), s);
        return *this;
    }
};

const char* const k_words[] = {"FILTR",  "OLEJU",   "POMPA",     "WODY",
                               "KLOCKI", "TARCZA",  "PASEK",     "ROZRZADU",
                               "SWIECA", "ZAROWKA", "USZCZELKA", "AMORTYZATOR"};

std::string name_of(int x, size_t width) {
    std::string n =
        std::string(k_words[x % 12]) + " " + k_words[(x / 12) % 12] + " " + std::to_string(x);
    n.resize(std::min(n.size(), width));
    return n;
}

// Codes in the order a supplier's file would not sort them.
std::string code_of(char lead, int x, size_t digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%0*d", lead, static_cast<int>(digits),
                  static_cast<int>((static_cast<long long>(x) * 7919) % 9999991));
    return buf;
}

void write_files(const data_set& d, int lines, const std::function<std::string(int)>& line) {
    std::ofstream f(d.file, std::ios::binary), t(d.tsv, std::ios::binary);
    for (size_t i = 0; i < d.columns.size(); ++i) t << (i ? "\t" : "") << d.columns[i];
    t << "\n";
    for (int x = 1; x <= lines; ++x) {
        f << line(x) << "\r\n";
        auto r = d.row(x);
        for (size_t i = 0; i < r.size(); ++i) t << (i ? "\t" : "") << r[i];
        t << "\n";
    }
}

}  // namespace

data_set n_set(const std::string& dir, int lines) {
    data_set d{"N",
               "CENY_NS",
               dir + "/n.txt",
               dir + "/n.tsv",
               {"KOD_PROD", "NAZWA", "ZAMIEN_1", "ZAMIEN_2", "CENA", "VAT", "DATA_REJ", "DATA_UPD"},
               {},
               {false, false, false, false, true, true, false, false}};
    d.row = [](int x) -> std::vector<std::string> {
        return {code_of('N', x, 9),
                name_of(x, 20),
                code_of('Z', x + 1, 9),
                "",
                std::to_string(x % 100000 / 100) + "." + std::to_string(x % 100 / 10) +
                    std::to_string(x % 10),
                "23",
                "2026-03-14",
                "2026-03-14"};
    };
    write_files(d, lines, [&](int x) {
        auto r = d.row(x);
        char price[16];
        std::snprintf(price, sizeof price, "%10d", x % 100000);
        return line_builder(201)
            .at(1, r[0])
            .at(13, r[2])
            .at(39, r[1])
            .at(130, price)
            .at(150, "23")
            .l;
    });
    return d;
}

data_set d_set(const std::string& dir, int lines) {
    data_set d{"D",
               "CENY_DB",
               dir + "/d.txt",
               dir + "/d.tsv",
               {"KOD_PROD", "KOD", "CENA_D", "KOD_MARKET", "KOD_VAT", "KOD_MIARY", "PAKOW_1",
                "GRUPA", "NAZWA", "NAZWA_BRD", "NAZWA_ENG", "ADD_COSTS", "CURR_CODE", "CUST_NO",
                "WAGA", "CENA_OLD", "DATA_REJ", "DATA_UPD"},
               {},
               {false, false, true, false, false, false, true, false, false, false, false, false,
                false, false, true, true, false, false}};
    d.row = [](int x) -> std::vector<std::string> {
        return {code_of('4', x, 9),
                "",
                std::to_string(x % 100000 / 100) + ".5",
                "MK" + std::to_string(x % 9000 + 1000),
                "23",
                "S",
                "4.00",
                (x % 20 < 10 ? "0" : "") + std::to_string(x % 20),
                name_of(x, 25),
                name_of(x + 7, 25),
                name_of(x + 3, 25),
                "000",
                "P",
                "00001234",
                "4.1",
                "0",
                "2026-03-14",
                "2026-03-14"};
    };
    write_files(d, lines, [&](int x) {
        auto r = d.row(x);
        char price[16];
        std::snprintf(price, sizeof price, "%10d", x % 100000 / 100 * 100 + 50);
        return line_builder(150)
            .at(2, r[0])
            .at(20, price)
            .at(30, r[3])
            .at(36, "23")
            .at(38, "S")
            .at(39, "    400")
            .at(53, r[7])
            .at(55, r[8])
            .at(80, r[9])
            .at(105, r[10])
            .at(133, "000")
            .at(136, "P")
            .at(137, "00001234")
            .at(145, "    41")
            .l;
    });
    return d;
}

}  // namespace orb::bench
