// The table commands of orb-tarif-cli as a script would use them: tables,
// list with its options, sql, append, with their output forms and exit
// statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/cli_process.h"
#include "common/error_sink.h"
#include "store/database.h"
#include "store/table.h"
#include "support/temp_dir.h"

namespace orb {
namespace {

namespace fs = std::filesystem;

const store::table_def towary{
    "TOWARY",
    {{"KOD", 'C', 10, 0},
     {"NAZWA", 'C', 12, 0},
     {"NR", 'N', 8, 0},
     {"CENA", 'N', 12, 3},
     {"DATA", 'D', 8, 0},
     {"CZAS", 'T', 8, 0}},
    {{"towary", "towary1", "upper(kod)"}, {"towary", "towary2", "str(nr,8)"}}};

struct outcome {
    int status = -1;
    std::string out, err;
};

class store_cli : public ::testing::Test {
  protected:
    void SetUp() override {
        null_error_sink quiet;
        auto db =
            store::database::open_container(data(), "CEN", store::access::exclusive, true, quiet);
        ASSERT_TRUE(db) << quiet.last.message;
        ASSERT_TRUE(db->create_table(towary)) << quiet.last.message;
        for (const auto& t : towary.tags) ASSERT_TRUE(db->create_tag("TOWARY", t));
        ASSERT_TRUE(db->create_table({"PUSTA", {{"X", 'C', 1, 0}}, {}}));
        auto t = db->open("TOWARY", store::access::exclusive);
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->append({{"KOD", std::string("żuk")},
                               {"NAZWA", std::string("Pierwszy")},
                               {"NR", 30.0},
                               {"CENA", 12.5},
                               {"DATA", date_time{2012, 6, 28}},
                               {"CZAS", date_time{2012, 6, 28, 7, 5, 9}}}));
        ASSERT_TRUE(t->append({{"KOD", std::string("abc")}, {"NR", 10.0}, {"CENA", -0.25}}));
        ASSERT_TRUE(t->append({{"KOD", std::string("Bez")}, {"NR", 20.0}}));
        ASSERT_TRUE(t->remove());  // the third record is deleted
    }
    std::string data() const { return dir.str() + "/"; }

    outcome cli(const std::vector<std::string>& args) {
        std::vector<std::string> all{"--data", data()};
        all.insert(all.end(), args.begin(), args.end());
        test::cli_result r = test::run_cli(all);
        return {r.exit_code, r.out, r.err};
    }

    test::temp_dir dir;
};

TEST_F(store_cli, tables_gives_one_line_per_table) {
    outcome o = cli({"tables"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "TOWARY\t6\t58\t3\ttowary1,towary2\n"
              "PUSTA\t1\t1\t0\t\n");
}

struct list_case {
    std::vector<std::string> args;
    std::string out;
};

TEST_F(store_cli, list_shows_records_in_the_order_asked) {
    const std::string head = "KOD\tNAZWA\tNR\tCENA\tDATA\tCZAS\n";
    const std::string zuk = "żuk\tPierwszy\t30\t12.500\t2012.06.28\t2012.06.28 07:05:09\n";
    const std::string abc = "abc\t\t10\t-0.250\t\t\n";
    const std::string bez = "Bez\t\t20\t0.000\t\t\n";
    const list_case cases[] = {
        {{"list", "TOWARY"}, head + zuk + abc},
        {{"list", "towary", "--order", "0", "--desc"}, head + abc + zuk},
        {{"list", "TOWARY", "--order", "1"}, head + abc + zuk},  // ABC before ŻUK
        {{"list", "TOWARY", "--order", "2", "--desc"}, head + zuk + abc},
        {{"list", "TOWARY", "--order", "2", "--deleted"},
         "*\t" + head + "\t" + abc + "*\t" + bez + "\t" + zuk},
        {{"list", "TOWARY", "--fields", "nr,kod"}, "NR\tKOD\n30\tżuk\n10\tabc\n"},
        {{"list", "TOWARY", "--deleted", "--fields", "KOD", "--order", "1"},
         "*\tKOD\n\tabc\n*\tBez\n\tżuk\n"},
        {{"list", "PUSTA"}, "X\n"},
    };
    for (const auto& c : cases) {
        outcome o = cli(c.args);
        EXPECT_EQ(o.status, 0) << c.args[1] << " " << o.err;
        EXPECT_EQ(o.out, c.out) << testing::PrintToString(c.args);
    }
}

struct refusal {
    std::vector<std::string> args;
    int status;
    std::string err;  // a piece of what standard error says
};

TEST_F(store_cli, bad_requests_are_refused_with_their_status) {
    const refusal cases[] = {
        {{"list"}, 2, "list needs a table"},
        {{"list", "TOWARY", "--order"}, 2, "--order needs"},
        {{"list", "TOWARY", "--order", "x"}, 2, "--order needs"},
        {{"list", "TOWARY", "--order", "-1"}, 2, "--order needs"},
        {{"list", "TOWARY", "--sort"}, 2, "unknown option"},
        {{"list", "TOWARY", "--order", "3"}, 1, "no order 3"},
        {{"list", "TOWARY", "--fields", "KOD,CENNIK"}, 1, "no field CENNIK"},
        {{"list", "BRAK"}, 1, "Błąd wywołania... | Brak pliku: BRAK"},
        {{"tables", "x"}, 2, "no arguments"},
        {{"sql"}, 2, "needs a statement"},
        {{"sql", "SELEC 1"}, 1, "syntax error"},
        {{"append"}, 2, "needs a table"},
        {{"append", "TOWARY", "KOD"}, 2, "FIELD=VALUE"},
        {{"append", "TOWARY", "CENNIK=1"}, 1, "no field CENNIK"},
        {{"append", "TOWARY", "KOD=KLUCZ_DLUGI"}, 1, "KOD"},
        {{"append", "TOWARY", "NR=123456789"}, 1, "NR"},
        {{"append", "TOWARY", "NR=1.2.3"}, 1, "NR"},
        {{"append", "TOWARY", "DATA=2012.02.30"}, 1, "DATA"},
        {{"append", "TOWARY", "CZAS=2012.02.03"}, 1, "CZAS"},
        {{"append", "TOWARY", "KOD=A", "kod=B"}, 1, "twice"},
        {{"append", "BRAK", "KOD=A"}, 1, "Brak pliku: BRAK"},
    };
    for (const auto& c : cases) {
        outcome o = cli(c.args);
        EXPECT_EQ(o.status, c.status) << testing::PrintToString(c.args) << " " << o.err;
        EXPECT_NE(o.err.find(c.err), std::string::npos)
            << testing::PrintToString(c.args) << " " << o.err;
    }
    // Nothing refused was stored.
    outcome after = cli({"list", "TOWARY", "--deleted", "--fields", "KOD"});
    EXPECT_EQ(after.out, "*\tKOD\n\tżuk\n\tabc\n*\tBez\n");
}

TEST_F(store_cli, append_stores_the_tsv_forms_and_prints_the_record_number) {
    outcome a = cli({"append", "TOWARY", "KOD=Łata", "NR=7", "CENA=0.1235", "DATA=2024.02.29",
                     "CZAS=2024.02.29 23:59:59", "NAZWA=z  odstępem"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, "4\n");
    outcome l = cli({"list", "TOWARY", "--order", "2", "--fields", "NR,KOD,CENA,DATA,CZAS,NAZWA"});
    EXPECT_EQ(l.out,
              "NR\tKOD\tCENA\tDATA\tCZAS\tNAZWA\n"
              "7\tŁata\t0.124\t2024.02.29\t2024.02.29 23:59:59\tz  odstępem\n"
              "10\tabc\t-0.250\t\t\t\n"
              "30\tżuk\t12.500\t2012.06.28\t2012.06.28 07:05:09\tPierwszy\n");
    // Fields not named stay blank.
    outcome b = cli({"append", "TOWARY", "KOD=X"});
    ASSERT_EQ(b.status, 0) << b.err;
    outcome s = cli({"sql", "SELECT KOD, NR, CENA, DATA FROM TOWARY WHERE recno = 5"});
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out.substr(0, s.out.find('\n')), "KOD\tNR\tCENA\tDATA");
    // SQL shows the stored values as SQLite writes them: the blank date is NULL.
    EXPECT_EQ(s.out.substr(s.out.find('\n') + 1), "X\t0.0\t0.0\t\n");
}

TEST_F(store_cli, sql_prints_a_query_with_its_header_and_runs_a_change) {
    outcome q = cli({"sql", "SELECT KOD, NR FROM TOWARY WHERE NR < 25 ORDER BY NR"});
    ASSERT_EQ(q.status, 0) << q.err;
    // Deleted records are rows like any other to SQL; numbers as SQLite writes them.
    EXPECT_EQ(q.out, "KOD\tNR\nabc\t10.0\nBez\t20.0\n");
    // The key columns follow a change made in SQL.
    outcome u = cli({"sql", "UPDATE TOWARY SET KOD = 'aaa' WHERE NR = 30"});
    ASSERT_EQ(u.status, 0) << u.err;
    outcome l = cli({"list", "TOWARY", "--order", "1", "--fields", "KOD"});
    EXPECT_EQ(l.out, "KOD\naaa\nabc\n");
}

TEST_F(store_cli, list_of_a_long_table_misses_no_record_and_repeats_none) {
    {
        null_error_sink quiet;
        auto db =
            store::database::open_container(data(), "CEN", store::access::shared, false, quiet);
        ASSERT_TRUE(db);
        auto t = db->open("TOWARY", store::access::shared);
        ASSERT_TRUE(t);
        ASSERT_TRUE(db->begin());
        for (int nr = 100; nr < 1400; ++nr) {
            ASSERT_TRUE(t->append({{"KOD", "K" + std::to_string(nr)}, {"NR", double(nr)}}));
            // Deleted runs here and there, some across the reading windows.
            if ((nr >= 600 && nr < 640) || nr % 97 == 0) {
                ASSERT_TRUE(t->remove());
            }
        }
        ASSERT_TRUE(db->commit());
    }
    for (bool desc : {false, true}) {
        std::vector<std::string> args{"list", "TOWARY", "--order", "2", "--fields", "NR"};
        if (desc) args.push_back("--desc");
        outcome o = cli(args);
        ASSERT_EQ(o.status, 0) << o.err;
        std::string want = "NR\n";
        std::vector<int> nrs{10, 30};
        for (int nr = 100; nr < 1400; ++nr)
            if (!((nr >= 600 && nr < 640) || nr % 97 == 0)) nrs.push_back(nr);
        std::sort(nrs.begin(), nrs.end());
        if (desc) std::reverse(nrs.begin(), nrs.end());
        for (int nr : nrs) want += std::to_string(nr) + "\n";
        EXPECT_EQ(o.out, want) << (desc ? "descending" : "ascending");
    }
}

TEST_F(store_cli, without_a_container_the_commands_fail) {
    fs::remove(dir.path() / "CEN.db");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"tables"}, {"list", "TOWARY"}, {"sql", "SELECT 1"}, {"append", "TOWARY", "KOD=A"}}) {
        outcome o = cli(args);
        EXPECT_EQ(o.status, 1) << args[0] << " " << o.err;
        EXPECT_EQ(o.out, "") << args[0];
        EXPECT_NE(o.err.find("no usable container"), std::string::npos) << args[0] << o.err;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "CEN.db"));  // not created by a look
}

}  // namespace
}  // namespace orb
