// The catalogue as data: every table's fields and widths, the reader of
// structure entries, the processing order and the tag list.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "store/catalogue.h"

namespace orb::store {
namespace {

struct table_size {
    const char* name;
    int fields;
    int width;
};

// Field counts and total widths as the table descriptions state them, in
// processing order.
const table_size k_sizes[] = {
    {"CENY_MB", 17, 199}, {"CENY_DB", 28, 206}, {"CENY_OP", 9, 84},    {"CENY_VL", 18, 192},
    {"CENY_PG", 14, 145}, {"CENY_FD", 15, 109}, {"CENY_HN", 13, 143},  {"CEN_OP", 1, 100},
    {"CENY_NS", 10, 100}, {"CENY_BM", 15, 111}, {"CENY_SU", 10, 142},  {"CENY_SB", 10, 140},
    {"CENY_FI", 18, 160}, {"CENY_XX", 19, 271}, {"IMP_NIS", 13, 127},  {"IMP_NISC", 20, 201},
    {"TAB_KUR", 8, 121},  {"ZAM_ARCH", 9, 51},  {"ZAM_PART", 14, 160}, {"ZAM_POTW", 11, 158},
    {"ZAMIEN", 2, 40},    {"ZRODLA", 2, 62},    {"BAZA_SPS", 36, 800}, {"BAZA_SRV", 10, 384},
    {"POJAZDY", 27, 648}, {"MODELE", 5, 109},   {"WERSJE", 25, 250},   {"WYPOSAZ", 15, 425},
};

TEST(catalogue, every_container_table_has_its_stated_fields_and_width) {
    const auto& order = def_bazy();
    ASSERT_GE(order.size(), std::size(k_sizes));
    for (size_t i = 0; i < std::size(k_sizes); ++i) {
        const auto& s = k_sizes[i];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(order[i], s.name) << "processing order";
        auto t = find_table(s.name);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(static_cast<int>(t->fields.size()), s.fields);
        EXPECT_EQ(t->total_width(), s.width);
        EXPECT_EQ(static_cast<int>(def_baza(s.name).size()), s.fields);
    }
    // The program's own two tables follow the 28, so verification makes them too.
    ASSERT_EQ(order.size(), std::size(k_sizes) + 2);
    EXPECT_EQ(order[28], "CENY_MZ");
    EXPECT_EQ(order[29], "IMP_SAAB");
}

TEST(catalogue, field_definitions_in_order) {
    auto kur = find_table("tab_kur");  // any case
    ASSERT_TRUE(kur);
    EXPECT_EQ(kur->name, "TAB_KUR");
    const char* names[] = {"WALUTA",  "DATA",    "TABELA",  "KURS_KP",
                           "KURS_SP", "KURS_KD", "KURS_SD", "KURS_SR"};
    ASSERT_EQ(kur->fields.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(kur->fields[i].name, names[i]);
    EXPECT_EQ(kur->fields[1].type, 'D');
    EXPECT_EQ(kur->fields[1].width, 8);
    for (size_t i = 3; i < 8; ++i) {
        EXPECT_EQ(kur->fields[i].type, 'N');
        EXPECT_EQ(kur->fields[i].width, 19);
        EXPECT_EQ(kur->fields[i].decimals, 8);
    }
    const field_def* f = kur->field("kurs_sr");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->name, "KURS_SR");
    EXPECT_EQ(kur->field("NO_SUCH"), nullptr);

    auto xx = find_table("CENY_XX");
    ASSERT_TRUE(xx);
    EXPECT_EQ(xx->fields.front().name, "INDEKS");
    EXPECT_EQ(xx->fields.back().name, "CENA");
    EXPECT_EQ(xx->field("STAN")->width, 16);
    EXPECT_EQ(xx->field("STAN")->decimals, 3);
}

TEST(catalogue, unknown_table_has_no_structure) {
    EXPECT_FALSE(find_table("NO_TABLE").has_value());
    EXPECT_TRUE(def_baza("NO_TABLE").empty());
    EXPECT_TRUE(def_baza("").empty());
}

struct entry_case {
    const char* entry;
    bool parsed;
    const char* name;
    char type;
    int width;
    int decimals;
};

TEST(catalogue, structure_entries) {
    const entry_case cases[] = {
        {"KURS_KP,N,19,8", true, "KURS_KP", 'N', 19, 8},
        {"KOD_PROD,C,20", true, "KOD_PROD", 'C', 20, 0},
        {"VAT,N,2", true, "VAT", 'N', 2, 0},        // no decimals part: 0
        {"CENA,N,10.2", true, "CENA", 'N', 10, 2},  // full stop splits too
        {"CENA.N.10.2", true, "CENA", 'N', 10, 2},
        {" ka rs , n , 1 9 , 8 ", true, "KARS", 'N', 19, 8},  // blanks dropped anywhere
        {"data_rej,d,8", true, "DATA_REJ", 'D', 8, 0},
        {"DATA_REJ,D", true, "DATA_REJ", 'D', 8, 0},  // dates are 8 wide
        {"TIME_REJ,T,8", true, "TIME_REJ", 'T', 8, 0},
        {"", false, "", 'C', 0, 0},
        {"   ", false, "", 'C', 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        auto f = parse_structure_entry(c.entry);
        ASSERT_EQ(f.has_value(), c.parsed);
        if (!f) continue;
        EXPECT_EQ(f->name, c.name);
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->width, c.width);
        EXPECT_EQ(f->decimals, c.decimals);
    }
}

TEST(catalogue, tags_in_list_order) {
    auto kur = find_table("TAB_KUR");
    ASSERT_EQ(kur->tags.size(), 2u);
    EXPECT_EQ(kur->tags[0].name, "tab_kur1");
    EXPECT_EQ(kur->tags[0].expr, "waluta+dtoc(data)");
    EXPECT_EQ(kur->tags[1].name, "tab_kur2");
    EXPECT_EQ(kur->tags[1].expr, "dtoc(data)+waluta");

    auto arch = find_table("ZAM_ARCH");
    ASSERT_EQ(arch->tags.size(), 2u);
    EXPECT_EQ(arch->tags[1].name, "zam_arc2");
    EXPECT_EQ(arch->tags[1].expr, "STR(num_ewid,6)+TTOC(time_rej)");

    auto xx = find_table("CENY_XX");
    ASSERT_EQ(xx->tags.size(), 3u);
    EXPECT_EQ(xx->tags[2].expr, "str(indeks,8)");

    EXPECT_TRUE(find_table("CEN_OP")->tags.empty());
    EXPECT_TRUE(find_table("IMP_NIS")->tags.empty());
    EXPECT_TRUE(find_table("IMP_SAAB")->tags.empty());

    // The list holds every tag once, and its tables in processing order.
    std::set<std::string> seen;
    size_t table_pos = 0;
    const auto& order = def_bazy();
    for (const auto& t : inde_dbf_bis()) {
        EXPECT_TRUE(seen.insert(t.table + "." + t.name).second) << t.name;
        while (table_pos < order.size() && order[table_pos] != find_table(t.table)->name)
            ++table_pos;
        EXPECT_LT(table_pos, order.size()) << t.table << " out of processing order";
    }
    EXPECT_EQ(seen.size(), 48u);
}

// Every name in a key expression that is not a function is a field of the
// tag's table.
TEST(catalogue, tag_expressions_name_fields_of_their_table) {
    const std::set<std::string> functions = {"UPPER", "STR", "DTOC", "TTOC"};
    for (const auto& t : inde_dbf_bis()) {
        SCOPED_TRACE(t.table + " " + t.name);
        auto def = find_table(t.table);
        ASSERT_TRUE(def);
        std::string word;
        auto flush = [&] {
            if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0]))) {
                word.clear();
                return;
            }
            std::string up;
            for (char c : word)
                up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (!functions.count(up)) {
                EXPECT_NE(def->field(up), nullptr) << up;
            }
            word.clear();
        };
        for (char c : t.expr) {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
                word += c;
            else
                flush();
        }
        flush();
    }
}

TEST(catalogue, type_z_list_holds_prices_and_their_time) {
    auto mz = find_table("CENY_MZ");
    ASSERT_TRUE(mz);
    for (const char* price : {"CENA_OLD", "CENA_T", "CENA_D", "CENA"}) {
        const field_def* f = mz->field(price);
        ASSERT_NE(f, nullptr) << price;
        EXPECT_EQ(f->decimals, 2) << price;
        // room for 99999999.99 at least
        EXPECT_GE(f->width - f->decimals - 1, 8) << price;
    }
    const field_def* t = mz->field("time_cen");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, 'T');
    ASSERT_EQ(mz->tags.size(), 2u);
    EXPECT_EQ(mz->tags[0].name, "ceny_mz1");
    EXPECT_EQ(mz->tags[0].expr, "upper(kod_prod)");
    EXPECT_EQ(mz->tags[1].name, "ceny_mz2");
    EXPECT_EQ(mz->tags[1].expr, "upper(nazwa)");
}

TEST(catalogue, type_s_staging_has_the_fields_the_import_reads) {
    auto saab = find_table("IMP_SAAB");
    ASSERT_TRUE(saab);
    auto sb = find_table("CENY_SB");
    struct use {
        const char* field;
        char type;
        const char* target;  // field of CENY_SB it is written into
    };
    const use uses[] = {{"GM_PART", 'C', "KOD_PROD"},  {"DESC", 'C', "NAZWA"},
                        {"PRICE1", 'N', "CENA_T"},     {"PRICE2", 'N', "CENA"},
                        {"CATA_PART", 'C', "KOD_BIS"}, {"END_GRU", 'C', "GRUPA"},
                        {"RAIT_QT", 'N', "PAKOW"}};
    for (const auto& u : uses) {
        SCOPED_TRACE(u.field);
        const field_def* f = saab->field(u.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, u.type);
        const field_def* target = sb->field(u.target);
        ASSERT_NE(target, nullptr);
        EXPECT_GE(f->width, target->width);
        EXPECT_EQ(f->decimals, target->decimals);
    }
}

TEST(catalogue, description_table_of_verification) {
    table_def t = tmp_s_def();
    ASSERT_EQ(t.fields.size(), 4u);
    EXPECT_EQ(t.fields[0].name, "FIELD_NAME");
    EXPECT_EQ(t.fields[0].width, 10);
    EXPECT_EQ(t.fields[1].width, 1);
    EXPECT_EQ(t.fields[2].type, 'N');
    EXPECT_EQ(t.fields[2].width, 3);
    EXPECT_EQ(t.fields[3].width, 3);
    // a temporary table, never one of the container's
    for (const auto& n : def_bazy()) EXPECT_NE(n, "TMP_S");
}

}  // namespace
}  // namespace orb::store
