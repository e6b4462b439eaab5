// The bulk appender: records numbered on as the cursor numbers them, keys
// kept by the engine, and every value checked against its field at the
// edges of its width (a text counted in characters, a number with its
// decimals, sign and rounding) exactly as the cursor checks it; on both
// engines.
#include "store/bulk_append.h"

#include <gtest/gtest.h>

#include "common/codepage.h"
#include "store/engine_fixture.h"

namespace orb::store {
namespace {

// The table T of a container of each engine, made afresh, open exclusively.
struct bulk_append_test : test::engine_both_test {
    std::unique_ptr<table> t;
    void fresh() {
        t.reset();
        if (db->has_table("T")) {
            ASSERT_TRUE(db->drop_table("T"));
        }
        table_def def;
        def.name = "T";
        def.fields = {
            {"KOD", 'C', 3, 0}, {"CENA", 'N', 6, 2}, {"POZ", 'N', 3, 0}, {"DATA", 'D', 8, 0}};
        ASSERT_TRUE(db->create_table(def));
        ASSERT_TRUE(db->create_tag("T", {"t", "t1", "kod+str(poz,3)"}));
        t = db->open("T", access::exclusive);
        ASSERT_TRUE(t);
    }
};

TEST_P(bulk_append_test, AppendsNumberedRecordsWithTheirKeys) {
    fresh();
    auto& f = *this;
    ASSERT_TRUE(f.t->append({{"KOD", std::string("OLD")}}));
    auto a = bulk_append::start(*f.t, {"KOD", "POZ", "DATA"});
    ASSERT_TRUE(a);
    std::vector<value> r1 = {std::string("AB  "), 7.0, date_time{2024, 5, 17}};
    std::vector<value> r2 = {std::string("ŁĄŻ"), 12.0, date_time{}};
    ASSERT_TRUE((*a)->add(r1));
    ASSERT_TRUE((*a)->add(r2));
    ASSERT_TRUE(f.t->set_order(1));
    ASSERT_TRUE(f.t->seek("AB   7"));
    EXPECT_EQ(f.t->recno(), 2);
    EXPECT_EQ(f.t->text("KOD"), "AB ");
    EXPECT_EQ(f.t->date("DATA"), (date_time{2024, 5, 17}));
    ASSERT_TRUE(f.t->seek("ŁĄŻ"));
    EXPECT_EQ(f.t->recno(), 3);
    EXPECT_TRUE(f.t->date("DATA").empty());
    EXPECT_FALSE(bulk_append::start(*f.t, {"BRAK"}));
}

TEST_P(bulk_append_test, RefusesWhatTheFieldCannotHoldAsTheCursorDoes) {
    struct case_ {
        value v;
        const char* field;
        bool fits;
    };
    const case_ cases[] = {
        {std::string("ŁĄŻ   "), "KOD", true},  // three characters, six bytes, trailing blanks
        {std::string("ABCD"), "KOD", false},
        {std::string("ŁĄŻŚ"), "KOD", false},
        {999.99, "CENA", true},    // N6.2: "999.99"
        {-99.99, "CENA", true},    // "-99.99"
        {-999.99, "CENA", false},  // "-999.99" is seven characters
        {999.995, "CENA", false},  // rounds up to 1000.00
        {999.994, "CENA", true},
        {999.0, "POZ", true},
        {999.5, "POZ", false},  // rounds to 1000
        {-99.0, "POZ", true},
        {-100.0, "POZ", false},
        {5.0, "KOD", false},  // a number for a text
        {std::string("5"), "POZ", false},
    };
    for (const auto& c : cases) {
        fresh();
        auto& f = *this;
        auto a = bulk_append::start(*f.t, {c.field});
        ASSERT_TRUE(a);
        std::vector<value> r = {c.v};
        const status st = (*a)->add(r);
        // The cursor's own verdict on the same value.
        const bool cursor = f.t->append({{c.field, c.v}});
        EXPECT_EQ(st.ok(), c.fits) << c.field << " " << st.message();
        EXPECT_EQ(cursor, c.fits) << c.field;
        // A refusal names the field in lower case.
        if (!st) {
            EXPECT_EQ(st.message().rfind(lower(c.field) + ": ", 0), 0u) << st.message();
        }
        EXPECT_EQ(f.t->reccount(), c.fits ? 2 : 0) << c.field;
    }
}

INSTANTIATE_ENGINES(bulk_append_test);

}  // namespace
}  // namespace orb::store
