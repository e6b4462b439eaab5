// The substitutes viewer: the list of a product's substitutes with its
// numbering, catalogue names and the choice handed back through glob_kdp.
#include "orders/substitute_list.h"

#include <gtest/gtest.h>

#include "support/order_folder.h"

namespace orb::orders {
namespace {

struct substitutes_fixture : ::testing::Test {
    test::order_folder f;
    void SetUp() override {
        auto pair = [](const std::string& a, const std::string& b) -> store::record {
            return {{"KOD_PROD", a}, {"KOD_PROD_Z", b}};
        };
        // Read in key order: A->B, A->B (again), A->C, A->d-1; pairs of
        // "AB" and the reverse direction do not belong to "A".
        f.add("ZAMIEN", {pair("A", "d-1"), pair("A", "B"), pair("AB", "Z"), pair("A", "C"),
                         pair("A", "B"), pair("B", "A")});
        f.add("CENY_XX", {{{"KOD_PROD", std::string("B")}, {"NAZWA", std::string("Bęben")}},
                          {{"KOD_PROD", std::string("D-1")}, {"NAZWA", std::string("Dysk")}},
                          {{"KOD_PROD", std::string("CX")}, {"NAZWA", std::string("nie C")}}});
    }
};

TEST_F(substitutes_fixture, numbering_names_and_order) {
    f.show_basic_list();
    const auto list = build_substitutes(f.ctx, "A");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kod_prod, "B");
    EXPECT_EQ(list[0].licz_porz, 1);
    EXPECT_EQ(list[0].nazwa, "Bęben");
    EXPECT_EQ(list[1].kod_prod, "C");
    EXPECT_EQ(list[1].licz_porz, 3);  // the repeated pair used up number 2
    EXPECT_EQ(list[1].nazwa, "");     // "CX" is another product
    EXPECT_FALSE(list[1].in_catalogue());
    EXPECT_EQ(list[2].kod_prod, "d-1");
    EXPECT_EQ(list[2].licz_porz, 4);
    EXPECT_EQ(list[2].nazwa, "Dysk");  // looked up upper-cased
    EXPECT_EQ(f.ctx.areas.at("CEN_ZEW")->order(), 1);
    EXPECT_EQ(f.ctx.areas.at("ZT")->reccount(), 3);
}

TEST_F(substitutes_fixture, without_the_catalogue_every_row_is_grey) {
    const auto list = build_substitutes(f.ctx, "A");
    ASSERT_EQ(list.size(), 3u);
    for (const auto& s : list) EXPECT_FALSE(s.in_catalogue()) << s.kod_prod;
    EXPECT_TRUE(build_substitutes(f.ctx, "NONE").empty());
}

TEST_F(substitutes_fixture, choosing) {
    f.show_basic_list();
    const auto list = build_substitutes(f.ctx, "A");
    ASSERT_EQ(list.size(), 3u);
    f.ctx.glob_kdp = "";
    EXPECT_FALSE(choose_substitute(f.ctx, list[1]));
    EXPECT_EQ(f.ctx.glob_kdp, "");
    const auto msgs = f.note.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].title, "Przykro mi...");
    EXPECT_EQ(msgs[0].text, "Tego zamiennika nie ma w katalogu...");
    EXPECT_EQ(msgs[0].timeout_ms, 4000);
    EXPECT_TRUE(choose_substitute(f.ctx, list[2]));
    EXPECT_EQ(f.ctx.glob_kdp, "d-1");
}

}  // namespace
}  // namespace orb::orders
