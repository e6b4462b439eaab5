// A data folder's container copied onto a server: every record with its
// number and deletion mark, texts holding what COPY's text form escapes, an
// empty date, and tags whose indexes are built after the records and seek
// on the server.
#include "store/container_copy.h"

#include <gtest/gtest.h>

#include "store/database.h"
#include "store/engine_fixture.h"
#include "store/table.h"

namespace orb::test {
namespace {

TEST(container_copy, EveryRecordAndTagArrivesOnTheServer) {
    std::string why;
    const std::string server = fresh_pg_schema(&why);
    // An empty schema string means no server could be prepared, so the test is skipped with the
    // reason in why instead of failing.
    if (server.empty()) GTEST_SKIP() << "PostgreSQL: " << why;
    temp_dir dir;
    recording_sink sink;
    auto from =
        store::database::open_container(dir.str(), "CEN", store::access::exclusive, true, sink);
    ASSERT_TRUE(from);
    create_with_tags(*from, ceny_def());
    create_with_tags(*from, kur_def());
    const std::vector<std::pair<std::string, std::string>> items = {
        {"A\\1", "back\\slash"}, {"b\t2", "tab\there"}, {"c3", "line\nend\r"}, {"d4", "żółw"}};
    {
        // Both tables are opened exclusively inside this block, so their handles are released at
        // its end, before the copy reads the container.
        auto t = from->open("CENY", store::access::exclusive);
        ASSERT_TRUE(t);
        // The prices run -0.0, 1.25, 2.5, 3.75 in append order. All are exact in binary, so the
        // fourth can be compared below with plain equality.
        double price = -0.0;
        for (const auto& [code, name] : items) {
            ASSERT_TRUE(t->append({{"KOD_PROD", code}, {"NAZWA", name}, {"CENA", price}}));
            price += 1.25;
        }
        // Record 2 is the item with tabs in its code and name; the same number is looked up again
        // on the server.
        ASSERT_TRUE(t->go(2));
        ASSERT_TRUE(t->remove());
        auto k = from->open("TAB_KUR", store::access::exclusive);
        ASSERT_TRUE(k);
        // DATA is left out here, which gives the empty date that has to survive the copy.
        ASSERT_TRUE(k->append({{"WALUTA", std::string("EUR")}, {"KURS_SR", 4.3}}));
        ASSERT_TRUE(k->append({{"WALUTA", std::string("USD")}, {"DATA", ymd(2026, 3, 14)}}));
    }
    auto to = store::database::open_server(server, "CEN", store::access::exclusive, true, sink);
    ASSERT_TRUE(to);
    const auto r = store::copy_container(*from, *to, {});
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r->tables, 2);
    // Four items and two currencies: the deleted record is counted too.
    EXPECT_EQ(r->records, 6);
    EXPECT_TRUE(sink.reports.empty());

    std::string indexes;
    ASSERT_TRUE(to->exec_sql("SELECT indexname FROM pg_indexes WHERE schemaname = "
                             "current_schema() AND indexname LIKE '%#%' ORDER BY 1",
                             [&](const std::vector<std::string>& row) { indexes += row[0] + ";"; })
                    .ok());
    // The callback receives the header row first, so the list starts with the column name.
    EXPECT_EQ(indexes, "indexname;ceny#ceny1;ceny#ceny2;tab_kur#tab_kur1;tab_kur#tab_kur2;");
    auto t = to->open("CENY", store::access::shared);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->reccount(), 4);
    // Only blanks are cut, so a trailing carriage return stays and is compared; a text of blanks
    // alone becomes empty, as npos + 1 wraps to 0.
    auto trimmed = [](std::string s) { return s.substr(0, s.find_last_not_of(' ') + 1); };
    ASSERT_TRUE(t->set_order(2));
    ASSERT_TRUE(t->seek("LINE"));
    EXPECT_EQ(trimmed(t->text("NAZWA")), "line\nend\r");
    // The stored name is lower case, so this hit needs the server's index key to upper-case Polish
    // letters as well.
    ASSERT_TRUE(t->seek("ŻÓŁW"));
    EXPECT_EQ(t->number("CENA"), 3.75);
    ASSERT_TRUE(t->set_order(1));
    ASSERT_TRUE(t->seek("A\\1"));
    EXPECT_EQ(trimmed(t->text("NAZWA")), "back\\slash");
    // The deleted record keeps its number and mark.
    t->set_show_deleted(true);
    ASSERT_TRUE(t->go(2));
    EXPECT_TRUE(t->deleted());
    EXPECT_EQ(trimmed(t->text("NAZWA")), "tab\there");
    auto k = to->open("TAB_KUR", store::access::shared);
    ASSERT_TRUE(k);
    ASSERT_TRUE(k->set_order(2));
    k->go_top();  // the empty date first
    EXPECT_EQ(k->text("WALUTA"), "EUR");
    EXPECT_TRUE(std::get<date_time>(k->get("DATA")).empty());
}

}  // namespace
}  // namespace orb::test
