#include "pricelist/update/stock_apply.h"

#include <gtest/gtest.h>

#include "support/bad_folder.h"
#include "support/update_folder.h"

namespace orb::test {
namespace {

using formats::dbf_field;
using formats::dbf_record;

double num(const std::map<std::string, store::value>& r, const char* f) {
    return std::get<double>(r.at(f));
}

struct stock_test : ::testing::Test {
    update_folder f;
    void SetUp() override {
        for (double i : {5.0, 9.0})
            f.add("CENY_XX", {{"INDEKS", i},
                              {"KOD_PROD", std::string("K") + std::to_string(int(i))},
                              {"CENAS", 1.0},
                              {"CENA", 1.0},
                              {"STAN", 3.0}});
    }
};

TEST_F(stock_test, divides_by_a_thousand_and_adds_no_item) {
    const std::vector<dbf_field> fields = {
        {"INDEKS", 'N', 8, 0}, {"NAZWA", 'C', 10, 0}, {"STAN", 'N', 10, 0}, {"CENA", 'N', 12, 0}};
    f.write_table("20260310120000_stan.dbf", fields,
                  {{false, {5.0, std::string("x"), 12500.0, 123456.0}},
                   {false, {77.0, std::string("nowy"), 1000.0, 1000.0}},
                   {false, {0.0, std::string("zero"), 1000.0, 1000.0}},
                   {true, {9.0, std::string("usun"), 1000.0, 1000.0}}});
    EXPECT_TRUE(pricelist::apply_stock(f.ctx, f.import_path("20260310120000_stan.dbf")));
    auto rows = f.rows("CENY_XX");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(num(rows[0], "STAN"), 12.5);
    EXPECT_DOUBLE_EQ(num(rows[0], "CENAS"), 123.456);
    EXPECT_DOUBLE_EQ(num(rows[0], "CENA"), 123.456);
    // The deleted row is left out.
    EXPECT_EQ(num(rows[1], "STAN"), 3.0);
    EXPECT_EQ(num(rows[1], "CENA"), 1.0);
    EXPECT_TRUE(f.note.messages().empty());
}

TEST_F(stock_test, rounds_to_the_list_and_counts_a_missing_field_as_zero) {
    // A fraction of a thousandth ends rounded to the list's 3 decimals; a
    // table without a price field sets the price to 0.
    const std::vector<dbf_field> fields = {{"INDEKS", 'N', 8, 0}, {"STAN", 'N', 12, 4}};
    f.write_table("s.dbf", fields, {{false, {9.0, 1500.6}}});
    EXPECT_TRUE(pricelist::apply_stock(f.ctx, f.import_path("s.dbf")));
    auto rows = f.rows("CENY_XX");
    EXPECT_DOUBLE_EQ(num(rows[1], "STAN"), 1.501);
    EXPECT_EQ(num(rows[1], "CENAS"), 0);
    EXPECT_EQ(num(rows[1], "CENA"), 0);
}

TEST_F(stock_test, a_table_that_is_no_stock_table_is_set_aside_and_changes_nothing) {
    struct case_t {
        const char* what;
        std::string bytes;  // "" = a table without INDEKS; "missing" = no file
        std::vector<std::string> set_aside;
    };
    const case_t cases[] = {
        {"not a table",
         "nothing like a dBase header",
         {"20260310120000_stan.dbf.20260314100000", "20260310120000_stan.drl.20260314100000"}},
        {"no INDEKS field",
         "",
         {"20260310120000_stan.dbf.20260314100000", "20260310120000_stan.drl.20260314100000"}},
        {"missing", "missing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        update_folder g;
        g.add("CENY_XX", {{"INDEKS", 5.0}, {"KOD_PROD", std::string("AB-5")}, {"STAN", 3.0}});
        const std::string name = "20260310120000_stan.dbf";
        if (c.bytes.empty())
            g.write_table(name, {{"STAN", 'N', 10, 0}}, {{false, {5000.0}}});
        else if (c.bytes != "missing")
            g.write_text(name, c.bytes);
        if (c.bytes != "missing") g.write_text("20260310120000_stan.drl", "stany\r\n");
        EXPECT_FALSE(pricelist::apply_stock(g.ctx, g.import_path(name)));
        EXPECT_FALSE(g.ctx.ending);  // a bad file is no damage to the program's tables
        EXPECT_EQ(num(g.rows("CENY_XX")[0], "STAN"), 3.0);
        EXPECT_EQ(set_aside_files(g.ctx.sys_dir), c.set_aside);
        EXPECT_FALSE(std::filesystem::exists(g.import_path(name)));
        if (c.set_aside.empty()) {
            EXPECT_TRUE(g.note.messages().empty());
            continue;
        }
        ASSERT_EQ(g.note.messages().size(), 1u);
        const auto m = g.note.messages()[0];
        EXPECT_EQ(m.title, "Nic z tego...");
        EXPECT_NE(m.text.find(name), std::string::npos) << m.text;
        EXPECT_NE(m.text.find("import/bad/"), std::string::npos) << m.text;
        EXPECT_FALSE(m.detail.text.empty());
    }
}

}  // namespace
}  // namespace orb::test
