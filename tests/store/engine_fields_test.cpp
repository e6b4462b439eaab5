// Field widths, decimals and types are enforced on every write: a value that
// does not fit is reported (numeric overflow) and nothing is stored.
#include <cmath>
#include <limits>

#include "store/database.h"
#include "store/engine_fixture.h"
#include "store/field_codec.h"
#include "store/table.h"
#include "store/tsv.h"
#include "support/rounding_cases.h"

namespace orb::store {
namespace {

using test::fld;
using test::ymd;

table_def widths_def() {
    table_def d;
    d.name = "POLA";
    d.fields = {fld("TXT", 'C', 5),      fld("CALK", 'N', 6), fld("CENA", 'N', 10, 2),
                fld("KURS", 'N', 19, 8), fld("DATA", 'D', 8), fld("CZAS", 'T', 8)};
    return d;
}

struct fields_test : test::engine_both_test {
    std::unique_ptr<table> t;
    void SetUp() override {
        engine_both_test::SetUp();
        if (IsSkipped()) return;
        t = make(widths_def());
        ASSERT_NE(t, nullptr);
    }
};

TEST_P(fields_test, ValuesThatFitAreStoredAndOthersRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    struct width_case {
        const char* field;
        value v;
        bool fits;
    };
    const width_case cases[] = {
        {"TXT", std::string("abcde"), true},
        {"TXT", std::string("abcdef"), false},
        {"TXT", std::string("abc      "), true},  // trailing blanks are not content
        {"TXT", std::string("żółwi"), true},      // widths count characters, not bytes
        {"TXT", std::string("żółwie"), false},
        {"CALK", 999999.0, true},
        {"CALK", 1000000.0, false},
        {"CALK", -99999.0, true},
        {"CALK", -100000.0, false},
        {"CALK", 999999.4, true},   // rounds to 999999
        {"CALK", 999999.5, false},  // rounds to 1000000
        {"CENA", 9999999.99, true},
        {"CENA", 9999999.995, false},  // rounds to 10000000.00, 11 characters
        {"CENA", -999999.99, true},
        {"CENA", -9999999.99, false},
        {"KURS", 12345678901.12345678, false},
        {"KURS", 1234567890.12345678, true},
        {"CENA", std::nan(""), false},
        {"CENA", inf, false},
        {"DATA", ymd(2024, 2, 29), true},
        {"DATA", ymd(2023, 2, 29), false},
        {"DATA", ymd(2023, 13, 1), false},
        {"CZAS", date_time{2023, 1, 1, 24, 0, 0}, false},
        {"CZAS", date_time{2023, 1, 1, 23, 59, 59}, true},
        {"TXT", 5.0, false},  // the wrong type
        {"CALK", std::string("5"), false},
        {"DATA", std::string("2020-01-01"), false},
        {"TXT", true, false},  // no logical fields in this table
    };
    for (const auto& c : cases) {
        const int64_t before = t->reccount();
        const size_t reports = sink.reports.size();
        EXPECT_EQ(t->append({{c.field, c.v}}), c.fits) << c.field << " case " << (&c - cases);
        EXPECT_EQ(t->reccount(), before + (c.fits ? 1 : 0)) << c.field;
        if (!c.fits) {
            ASSERT_EQ(sink.reports.size(), reports + 1) << c.field;
            const error_info& e = sink.reports.back();
            EXPECT_EQ(e.number, err::numeric_overflow);
            EXPECT_NE(e.message.find("'POLA.DBF'"), std::string::npos) << e.message;
            EXPECT_NE(e.operation.find(c.field), std::string::npos) << e.operation;
            EXPECT_FALSE(e.procedure.empty());
            EXPECT_GT(e.line, 0);
        }
    }
}

TEST_P(fields_test, ARefusedReplaceLeavesTheRecordAsItWas) {
    ASSERT_TRUE(t->append({{"TXT", std::string("abc")}, {"CENA", 1.5}}));
    EXPECT_FALSE(t->replace({{"TXT", std::string("xy")}, {"CENA", 1e9}}));
    EXPECT_EQ(t->text("TXT"), "abc  ");
    EXPECT_DOUBLE_EQ(t->number("CENA"), 1.5);
    ASSERT_TRUE(t->go(1));
    EXPECT_EQ(t->text("TXT"), "abc  ");
}

TEST_P(fields_test, NumbersAreRoundedHalfAwayFromZeroToTheirDecimals) {
    struct round_case {
        const char* field;
        double in, stored;
    };
    const round_case cases[] = {
        {"CENA", 1.005, 1.01},
        {"CENA", 2.675, 2.68},
        {"CENA", -1.005, -1.01},
        {"CENA", 0.125, 0.13},
        {"CENA", 1.0049, 1.0},
        {"CENA", -0.004, 0.0},
        {"CALK", 2.5, 3.0},
        {"CALK", -2.5, -3.0},
        {"CALK", 0.49999, 0.0},
        {"KURS", 4.123456785, 4.12345679},
        {"KURS", 5000000.0, 5000000.0},
        {"KURS", -99999999.0, -99999999.0},
        {"KURS", 1234567890.5, 1234567890.5},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(t->append({{c.field, c.in}})) << c.in;
        EXPECT_DOUBLE_EQ(t->number(c.field), c.stored) << c.field << " " << c.in;
        EXPECT_FALSE(std::signbit(t->number(c.field)) && c.stored == 0.0) << c.in;
    }
}

TEST_P(fields_test, TheRoundingTableHoldsForStoredValuesAndTheirText) {
    // One field per number of decimals the table uses, wide enough for all.
    table_def d;
    d.name = "ROUND";
    d.fields = {fld("N0", 'N', 20, 0), fld("N1", 'N', 20, 1), fld("N2", 'N', 20, 2),
                fld("N3", 'N', 20, 3), fld("N6", 'N', 20, 6)};
    auto r = make(d);
    ASSERT_NE(r, nullptr);
    for (const auto& c : test::rounding_cases) {
        SCOPED_TRACE(testing::Message() << c.x << " to " << c.decimals);
        const std::string name = "N" + std::to_string(c.decimals);
        const field_def* f = d.field(name);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(r->append({{name, c.x}}));
        EXPECT_EQ(r->number(name), c.want);
        EXPECT_EQ(tsv_format(*f, r->get(name)), c.text);
    }
}

TEST_P(fields_test, DatesKeepTheirPartsAndEmptyDatesStayEmpty) {
    ASSERT_TRUE(t->append({{"DATA", date_time{2012, 6, 28, 10, 11, 12}},
                           {"CZAS", date_time{2012, 6, 28, 10, 11, 12}}}));
    EXPECT_EQ(t->date("DATA"), ymd(2012, 6, 28));  // a date has no time of day
    EXPECT_EQ(t->date("CZAS"), (date_time{2012, 6, 28, 10, 11, 12}));
    ASSERT_TRUE(t->replace("DATA", date_time{}));
    EXPECT_TRUE(t->date("DATA").empty());
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(db->exec_sql("SELECT CASE WHEN data IS NULL THEN 1 ELSE 0 END, czas, txt FROM POLA",
                             [&](const auto& r) { rows.push_back(r); })
                    .ok());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "2012-06-28 10:11:12", ""}));
}

// Writes that bypass the cursor (an administrator's statement) meet the same
// limits in the table's own constraints.
TEST_P(fields_test, RawStatementsCannotStoreWhatDoesNotFit) {
    const char* refused[] = {
        "INSERT INTO POLA(txt) VALUES ('abcdef')",
        "INSERT INTO POLA(calk) VALUES (1000000)",
        "INSERT INTO POLA(cena) VALUES ('drogo')",
        "INSERT INTO POLA(data) VALUES ('28.06.2012')",
        "INSERT INTO POLA(czas) VALUES ('2012-06-28')",
        "INSERT INTO POLA(txt) VALUES (123456)",
    };
    for (const char* sql : refused) EXPECT_FALSE(db->exec_sql(sql, nullptr).ok()) << sql;
    EXPECT_EQ(t->reccount(), 0);
    EXPECT_TRUE(db->exec_sql("INSERT INTO POLA(txt, calk) VALUES ('ok', -99999)", nullptr).ok());
    EXPECT_EQ(t->reccount(), 1);
}

TEST(field_codec, NumberTextsForKeys) {
    struct str_case {
        double x;
        int w, d;
        const char* text;
    };
    const str_case cases[] = {
        {42, 6, 0, "    42"},      {-5, 6, 0, "    -5"}, {2.5, 3, 0, "  3"},  {1234, 3, 0, "***"},
        {1.005, 8, 2, "    1.01"}, {0, 1, 0, "0"},       {-0.4, 3, 0, "  0"},
    };
    for (const auto& c : cases) EXPECT_EQ(str_text(c.x, c.w, c.d), c.text) << c.x;
}

TEST(field_codec, StoredDateTextsAreCheckedOnReading) {
    EXPECT_EQ(parse_iso("2012-06-28"), ymd(2012, 6, 28));
    EXPECT_EQ(parse_iso("2012-06-28 01:02:03"), (date_time{2012, 6, 28, 1, 2, 3}));
    for (const char* bad : {"2012-6-28", "2012-02-30", "2012-06-28T01:02:03", "", "abcd-ef-gh",
                            "2012-06-28 25:00:00"})
        EXPECT_FALSE(parse_iso(bad)) << bad;
}

TEST(temp_tables, LogicalFieldsAndTheSameApiInMemory) {
    test::recording_sink sink;
    auto mem = database::open_memory(sink);
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(mem->path(), "");
    table_def d;
    d.name = "ZM";
    d.fields = {fld("KOD", 'C', 4), fld("ZNACZ", 'L', 1), fld("ILOSC", 'N', 8, 2)};
    d.tags = {{"zm", "zm1", "upper(kod)"}};
    test::create_with_tags(*mem, d);
    auto t = mem->open("ZM", access::shared);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->append({{"KOD", std::string("b")}, {"ZNACZ", true}, {"ILOSC", 1.5}}));
    ASSERT_TRUE(t->append({{"KOD", std::string("a")}}));
    EXPECT_FALSE(t->logical("ZNACZ"));
    EXPECT_FALSE(t->append({{"ZNACZ", 1.0}}));
    ASSERT_TRUE(t->set_order(1));
    ASSERT_TRUE(t->seek("B"));
    EXPECT_TRUE(t->logical("ZNACZ"));
    t->set_filter({{"ZNACZ", condition::eq, true}});
    t->go_top();
    EXPECT_EQ(t->recno(), 1);
    t->skip();
    EXPECT_TRUE(t->eof());
    // A temporary table has the same shared and exclusive rule.
    EXPECT_EQ(mem->open("ZM", access::exclusive), nullptr);
    EXPECT_EQ(sink.last_number(), err::file_locked);
    t.reset();
    auto x = mem->open("ZM", access::exclusive);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(mem->open("ZM", access::shared), nullptr);
    x.reset();
    EXPECT_NE(mem->open("ZM", access::shared), nullptr);
}

INSTANTIATE_ENGINES(fields_test);

}  // namespace
}  // namespace orb::store
