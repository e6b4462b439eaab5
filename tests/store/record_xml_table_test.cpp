// A stored table written as a record file and a record file read into one.
#include "store/record_xml_table.h"

#include <gtest/gtest.h>

#include "common/codepage.h"
#include "common/error_sink.h"
#include "store/database.h"

namespace orb::store {
namespace {

struct memory_table {
    null_error_sink sink;
    std::unique_ptr<database> db = database::open_memory(sink);
    std::unique_ptr<table> t;
    memory_table() {
        table_def def{"Z_TMP",
                      {{"LICZ_PORZ", 'N', 6, 0},
                       {"KOD_PROD", 'C', 20, 0},
                       {"ILOSC", 'N', 12, 3},
                       {"DATA", 'D', 8, 0}},
                      {}};
        EXPECT_TRUE(db->create_table(def));
        t = db->open("Z_TMP", access::shared);
        EXPECT_TRUE(t);
    }
};

TEST(record_xml_table, a_table_travels_out_and_back_in) {
    memory_table a;
    ASSERT_TRUE(a.t->append({{"LICZ_PORZ", 1.0},
                             {"KOD_PROD", std::string("ŻÓŁW-1")},
                             {"ILOSC", 2.5},
                             {"DATA", date_time{2012, 3, 2}}}));
    ASSERT_TRUE(a.t->append({{"LICZ_PORZ", 2.0}, {"KOD_PROD", std::string("B")}}));
    formats::record_table out = record_table_of(*a.t);
    EXPECT_EQ(out.name, "Z_TMP");
    ASSERT_EQ(out.rows.size(), 2u);
    result<std::string> bytes = formats::write_record_xml(out);
    ASSERT_TRUE(bytes.ok()) << bytes.message();
    EXPECT_NE(bytes->find("<kod_prod>B</kod_prod>"), std::string::npos);  // padding dropped

    memory_table b;
    ASSERT_TRUE(append_record_xml(*b.t, *bytes).ok());
    ASSERT_EQ(b.t->reccount(), 2);
    b.t->go_top();
    EXPECT_EQ(b.t->text("KOD_PROD"), utf8_pad("ŻÓŁW-1", 20));
    EXPECT_EQ(b.t->number("ILOSC"), 2.5);
    EXPECT_EQ(b.t->date("DATA"), (date_time{2012, 3, 2}));
    b.t->skip(1);
    EXPECT_EQ(b.t->number("LICZ_PORZ"), 2);
    EXPECT_TRUE(b.t->date("DATA").empty());
}

TEST(record_xml_table, a_document_that_cannot_be_read_appends_nothing) {
    memory_table b;
    const char* docs[] = {
        "<r><a><kod_prod>X</kod_prod></a><a><ilosc>zero</ilosc></a></r>",
        "<r><a><kod_prod>X</kod_prod></a>",
    };
    for (const char* doc : docs) {
        status s = append_record_xml(*b.t, doc);
        EXPECT_FALSE(s.ok()) << doc;
        EXPECT_FALSE(s.message().empty());
        EXPECT_EQ(b.t->reccount(), 0) << doc;
    }
}

}  // namespace
}  // namespace orb::store
