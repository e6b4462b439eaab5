// Each supplier format read from a small file into an empty list: which
// records are taken, the code rules, the columns each field comes from, and
// the closing count. Files are Windows-1250 and hold Polish letters.
#include <gtest/gtest.h>

#include "support/import_folder.h"

namespace orb::test {
namespace {

struct expected_cell {
    std::string code, field, value;
};

struct format_case {
    std::string letter, file;
    int written;                     // the closing count
    std::vector<std::string> codes;  // every item stored, in record order
    std::vector<expected_cell> cells;
};

void PrintTo(const format_case& c, std::ostream* os) {
    *os << c.letter << " " << c.file;
}

const format_case k_cases[] = {
    {"N",
     "cennik_n.txt",
     3,
     {"ab-100", "N-200", "N-300"},
     {{"ab-100", "NAZWA", "Łożysko kulkowe"},
      {"ab-100", "ZAMIEN_1", "ZAM-1"},
      {"ab-100", "ZAMIEN_2", "ZAM-2"},
      {"ab-100", "CENA", "123.45"},
      {"ab-100", "VAT", "23"},
      {"ab-100", "KATEGOR", ""},
      // a line cut after the name: price and VAT blank
      {"N-200", "NAZWA", "Śruba M6"},
      {"N-200", "CENA", "0"},
      {"N-200", "VAT", "0"},
      {"N-300", "CENA", "0.99"},
      {"N-300", "VAT", "8"}}},
    {"Z",
     "cennik_z.txt",
     2,
     {"z-1", "Z-2"},
     {{"z-1", "NAZWA", "Filtr powietrza żółty"},
      {"z-1", "CENA_D", "123.45"},
      {"z-1", "CENA", "123.45"},
      {"z-1", "CENA_T", "99.9"},
      {"z-1", "VAT", "23"},
      {"z-1", "CENA_OLD", "0"},
      {"z-1", "TIME_CEN", "2026.03.01 08:15:30"},
      {"Z-2", "CENA_D", "0"},
      {"Z-2", "CENA_T", "10.5"},
      {"Z-2", "TIME_CEN", ""}}},
    {"V",
     "cennik_v.txt",
     2,
     {"V-SECOND", "V-ONLY"},
     {{"V-SECOND", "NAZWA", "Sprzęgło"},
      {"V-SECOND", "NAZWA_ENG", "Clutch"},
      {"V-SECOND", "CENA", "12.5"},
      {"V-SECOND", "VAT", "23"},
      {"V-SECOND", "OBJETOSC", "1234.5"},
      {"V-SECOND", "WAGA", "2500"},
      {"V-SECOND", "LOKAL", "R1-P2"},
      {"V-SECOND", "PAKOW_1", "2"},
      {"V-SECOND", "PAKOW_2", "10"},
      {"V-SECOND", "JEDN_MIARY", "kpl."},
      {"V-SECOND", "GRUPA", "34"},
      {"V-SECOND", "GRUPA_FN", "FN0001"},
      {"V-SECOND", "GRUPA_PRD", "12"},
      // 12.50 written with a point gives the same price as 12,50
      {"V-ONLY", "CENA", "12.5"},
      {"V-ONLY", "NAZWA", "Tarcza"}}},
    {"P",
     "cennik_p.txt",
     2,
     {"P-1", "P-LONGCODE"},
     {{"P-1", "NAZWA", "Filtr oleju ąę"},
      {"P-1", "NAZWA_BRD", "Oil filter"},
      {"P-1", "ILOSC", "12"},
      {"P-1", "WAGA", "1.5"},
      {"P-1", "CENA", "45.99"},
      {"P-1", "KOD_MARKET", "1234"},
      {"P-1", "RABAT", "15"},
      {"P-1", "KOD", "A"},
      {"P-1", "ZAMIENNIK", "P-SUB"},
      {"P-1", "GRUPA", "07"},
      {"P-LONGCODE", "CENA", "1.5"},
      {"P-LONGCODE", "RABAT", "99"},
      {"P-LONGCODE", "GRUPA", "08"}}},
    {"C", "cennik_p.txt", 2, {"P-1", "P-LONGCODE"}, {{"P-1", "CENA", "45.99"}}},
    {"M",
     "cennik_m.txt",
     2,
     {"M-1", "M-2"},
     {{"M-1", "KOD", "F"},
      {"M-1", "NAZWA", "Żarówka H4"},
      {"M-1", "NAZWA_BRD", "Bulb H4"},
      {"M-1", "CENA_D", "15.5"},
      {"M-1", "CENA_T", "10.25"},
      {"M-1", "CENA", "0"},
      {"M-1", "WAGA", "0.12"},
      {"M-1", "KOD_MARKET", "MK0001"},
      {"M-1", "PAKOW_1", "10"},
      {"M-1", "PAKOW_2", "100"},
      {"M-1", "WYMUSZ", "T"},
      {"M-1", "GRUPA", "05"},
      // a blank name takes the foreign-language name
      {"M-2", "NAZWA", "Fuse only foreign"},
      {"M-2", "CENA_D", "2"}}},
    {"D",
     "cennik_d.txt",
     4,
     {"B12345", "M123", "Q123", "D-SHORT"},
     {{"B12345", "KOD", "B"},
      {"B12345", "CENA_D", "550.97"},
      {"B12345", "KOD_MARKET", "MK7016"},
      {"B12345", "KOD_VAT", "23"},
      {"B12345", "KOD_MIARY", "S"},
      {"B12345", "PAKOW_1", "4"},
      {"B12345", "INDYKATOR", "I"},
      {"B12345", "MIN_ORD", "M"},
      {"B12345", "LOCK_IND", "L"},
      {"B12345", "GRUPA", "01"},
      {"B12345", "NAZWA", "Tarcza hamulcowa przód"},
      {"B12345", "NAZWA_BRD", "Bremsscheibe"},
      {"B12345", "NAZWA_ENG", "Brake disc"},
      {"B12345", "IND_REL", "R"},
      {"B12345", "DEL_IND", "D"},
      {"B12345", "ADD_COSTS", "000"},
      {"B12345", "CURR_CODE", "P"},
      {"B12345", "CUST_NO", "00001234"},
      {"B12345", "WAGA", "4.1"},
      {"B12345", "CENA", "0"},
      {"M123", "KOD", "Q"},
      {"M123", "NAZWA", "Nur fremd"},
      {"M123", "CENA_D", "10"},
      {"Q123", "CENA_D", "2.5"},
      {"D-SHORT", "NAZWA", "Krótki"},
      {"D-SHORT", "NAZWA_ENG", ""}}},
    {"F",
     "cennik_f.txt",
     4,
     {"4567890123", "67890123", "1234567890", "SHORT-K"},
     {{"4567890123", "KOD", "K"},
      {"4567890123", "MODEL", "MOD"},
      {"4567890123", "MAKRO_FM", "M"},
      {"4567890123", "CENA", "1234.56"},
      {"4567890123", "PAKOW", "12"},
      {"4567890123", "CENA_BRT", "1518.51"},
      {"4567890123", "NAZWA", "Klocki hamulcowe"},
      {"4567890123", "NAZWA_BRD", "Plaquettes"},
      {"4567890123", "FAMILY", "FAM1"},
      {"4567890123", "GRUPA_RAB", "R"},
      {"4567890123", "VAT", "23"},
      {"67890123", "KOD", "K"},
      {"67890123", "CENA", "1"},
      {"1234567890", "KOD", ""},
      {"SHORT-K", "KOD", ""},
      {"SHORT-K", "NAZWA", "Krótki kod"}}},
    {"S",
     "cennik_s.txt",
     3,
     {"s-1", "S-LONG-CODE-012", "S-3"},
     {{"s-1", "NAZWA", "Świeca zapłonowa"},
      {"s-1", "CENA_T", "12.5"},
      {"s-1", "CENA", "19.99"},
      {"s-1", "KOD_BIS", "KAT-1"},
      {"s-1", "GRUPA", "GR1"},
      {"s-1", "PAKOW", "4"},
      {"S-LONG-CODE-012", "NAZWA", "Długi; kod"},
      {"S-LONG-CODE-012", "CENA", "2"},
      {"S-3", "NAZWA", "Krótka"},
      {"S-3", "CENA", "0"}}},
    // A workbook another program wrote: the first row (the column titles) is
    // a record too; numeric codes become text; the rows with code 21 are one
    // item, written by the second of them.
    {"U",
     "biff8_mtcars.xls",
     7,
     {"mpg", "21", "22.8", "21.4", "18.7", "18.1"},
     {{"mpg", "NAZWA", "cyl"},
      {"mpg", "CENA", "0"},
      {"21", "NAZWA", "6"},
      {"21", "CENA", "160"},
      {"21", "CENA_S", "160"},
      {"21", "RABAT", "4"},
      {"21", "CENA_T", "2.88"},
      {"21", "CENA_G", "17.02"},
      {"22.8", "CENA", "108"},
      {"22.8", "CENA_T", "2.32"}}},
    // Prices computed by formulas: their results are the prices; an error
    // result is no price.
    {"U",
     "pricelist_u_formulas.xls",
     4,
     {"FX-1", "FX-2", "FX-3", "FX-4"},
     {{"FX-1", "CENA", "12.3"},
      {"FX-1", "CENA_S", "12.3"},
      {"FX-1", "RABAT", "5"},
      {"FX-1", "CENA_T", "9.84"},
      {"FX-1", "CENA_G", "11.07"},
      {"FX-2", "NAZWA", "Łożysko koła"},
      {"FX-2", "CENA", "123.45"},
      {"FX-2", "RABAT", "5"},
      {"FX-2", "CENA_T", "103.45"},
      {"FX-3", "CENA", "44.1"},
      {"FX-3", "CENA_T", "22.05"},
      {"FX-3", "CENA_G", "3"},
      {"FX-4", "CENA", "0"},
      {"FX-4", "CENA_G", "0"}}},
};

const char* table_of(const std::string& letter) {
    static const std::map<std::string, const char*> t = {
        {"N", "CENY_NS"}, {"Z", "CENY_MZ"}, {"V", "CENY_VL"}, {"P", "CENY_PG"}, {"C", "CENY_PG"},
        {"M", "CENY_MB"}, {"D", "CENY_DB"}, {"F", "CENY_FI"}, {"S", "CENY_SB"}, {"U", "CENY_SU"}};
    return t.at(letter);
}

struct import_formats_test : ::testing::TestWithParam<format_case> {};

TEST_P(import_formats_test, reads_the_columns_into_the_list) {
    const format_case& c = GetParam();
    import_folder f;
    f.copy_fixture(c.file);
    f.set_list(2, c.letter, c.file);
    ASSERT_TRUE(f.run(2));
    for (const auto& r : f.sink.reports) ADD_FAILURE() << "reported: " << r.message;
    EXPECT_EQ(f.closing(), "Pozycji zaktualizowanych: " + std::to_string(c.written));
    std::vector<std::string> order;
    auto rows = f.rows(table_of(c.letter), &order);
    if (!c.codes.empty()) {
        EXPECT_EQ(order, c.codes);
    }
    for (const auto& e : c.cells) {
        SCOPED_TRACE(e.code + " " + e.field);
        ASSERT_TRUE(rows.count(e.code));
        EXPECT_EQ(cell(rows[e.code], e.field), e.value);
    }
    for (const auto& [code, r] : rows) {
        EXPECT_EQ(cell(r, "DATA_REJ"), "2026.03.14") << code;
        EXPECT_EQ(cell(r, "DATA_UPD"), "2026.03.14") << code;
        EXPECT_EQ(cell(r, "TIME_REJ"), "") << code;
    }
}

INSTANTIATE_TEST_SUITE_P(every_format, import_formats_test, ::testing::ValuesIn(k_cases),
                         [](const auto& info) {
                             return info.param.letter + "_" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace orb::test
