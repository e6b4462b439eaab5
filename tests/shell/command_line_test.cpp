#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <deque>

#include "store/database.h"
#include "support/temp_dir.h"

namespace orb::shell {
namespace {

// Records every report and answers from a script (resume when it runs out).
struct scripted_sink : error_sink {
    error_action report(const error_info& e) override {
        seen.push_back(e);
        if (answers.empty()) return error_action::resume;
        const error_action a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<error_info> seen;
    std::deque<error_action> answers;
};

class command_line_test : public ::testing::Test {
  protected:
    void SetUp() override {
        null_error_sink quiet;
        auto db = store::database::open_container(dir.str(), "CEN", store::access::exclusive, true,
                                                  quiet);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec_sql("CREATE TABLE T_KUR (KOD TEXT, KURS REAL)", nullptr));
        ASSERT_TRUE(
            db->exec_sql("INSERT INTO T_KUR VALUES ('EUR', 4.2512), ('USD', 3.9)", nullptr));
        db.reset();
        ctx.sys_dir = dir.str() + "/";
        ctx.errors = &sink;
    }
    test::temp_dir dir;
    scripted_sink sink;
    context ctx;
};

TEST_F(command_line_test, a_query_shows_its_rows_as_a_table) {
    command_line cl(ctx);
    ASSERT_TRUE(cl.execute("SELECT KOD, KURS FROM T_KUR ORDER BY KOD"));
    EXPECT_EQ(cl.log(),
              "\nSELECT KOD, KURS FROM T_KUR ORDER BY KOD"
              "\nKOD | KURS"
              "\n----+-------"
              "\nEUR | 4.2512"
              "\nUSD | 3.9"
              "\n(wierszy: 2)");
    EXPECT_TRUE(sink.seen.empty());
}

TEST_F(command_line_test, statements_change_the_container_and_join_the_history) {
    command_line cl(ctx);
    ASSERT_TRUE(cl.execute("  UPDATE T_KUR SET KURS = 4.5 WHERE KOD = 'EUR'  "));
    ASSERT_TRUE(cl.execute("   "));  // blank: nothing happens
    ASSERT_TRUE(cl.execute("SELECT KURS FROM T_KUR WHERE KOD = 'EUR'"));
    EXPECT_EQ(cl.history(),
              (std::vector<std::string>{"UPDATE T_KUR SET KURS = 4.5 WHERE KOD = 'EUR'",
                                        "SELECT KURS FROM T_KUR WHERE KOD = 'EUR'"}));
    EXPECT_EQ(cl.log(),
              "\nUPDATE T_KUR SET KURS = 4.5 WHERE KOD = 'EUR'"
              "\nSELECT KURS FROM T_KUR WHERE KOD = 'EUR'"
              "\nKURS\n----\n4.5\n(wierszy: 1)");
}

TEST_F(command_line_test, failing_statements_go_to_the_handler_once_and_the_line_stays_usable) {
    const char* bad[] = {
        "SELEC * FROM T_KUR",            // syntax error
        "SELECT * FROM NIE_MA",          // unknown table
        "SELECT 1; SELECT 2",            // more than one statement
        "INSERT INTO T_KUR VALUES (1)",  // wrong number of values
    };
    command_line cl(ctx);
    for (const char* b : bad) {
        sink.seen.clear();
        EXPECT_FALSE(cl.execute(b)) << b;
        ASSERT_EQ(sink.seen.size(), 1u) << b;
        EXPECT_EQ(sink.seen[0].number, err::command_error) << b;
        EXPECT_FALSE(sink.seen[0].message.empty()) << b;
        EXPECT_EQ(sink.seen[0].operation, b);
        EXPECT_EQ(cl.history().back(), b);
    }
    EXPECT_EQ(cl.history().size(), std::size(bad));
    ASSERT_TRUE(cl.execute("SELECT COUNT(*) AS N FROM T_KUR"));
    EXPECT_NE(cl.log().find("\nN\n-\n2\n(wierszy: 1)"), std::string::npos) << cl.log();
}

TEST_F(command_line_test, a_locked_container_is_reported_by_the_store_only) {
    null_error_sink quiet;
    auto holder =
        store::database::open_container(dir.str(), "CEN", store::access::exclusive, false, quiet);
    ASSERT_TRUE(holder);
    command_line cl(ctx);
    EXPECT_FALSE(cl.execute("SELECT * FROM T_KUR"));
    ASSERT_EQ(sink.seen.size(), 1u);
    EXPECT_NE(sink.seen[0].number, err::command_error);
    holder.reset();
    EXPECT_TRUE(cl.execute("SELECT * FROM T_KUR"));  // free again
}

TEST_F(command_line_test, a_missing_container_is_reported_and_not_created) {
    test::temp_dir empty;
    ctx.sys_dir = empty.str() + "/";
    command_line cl(ctx);
    EXPECT_FALSE(cl.execute("SELECT 1"));
    ASSERT_EQ(sink.seen.size(), 1u);
    EXPECT_EQ(sink.seen[0].number, err::file_not_found);
    EXPECT_FALSE(std::filesystem::exists(store::database::container_path(empty.str(), "CEN")));
}

TEST_F(command_line_test, the_handlers_answer_decides_what_follows) {
    command_line cl(ctx);
    sink.answers = {error_action::retry, error_action::resume};
    EXPECT_FALSE(cl.execute("SELEC 1"));
    EXPECT_EQ(sink.seen.size(), 2u);  // ran again once

    sink.seen.clear();
    sink.answers = {error_action::end};
    ctx.ending = false;
    EXPECT_FALSE(cl.execute("SELEC 1"));
    EXPECT_EQ(sink.seen.size(), 1u);
    ctx.ending = true;                     // what the real handler does on end
    EXPECT_FALSE(cl.execute("SELECT 1"));  // nothing runs once the program ends
    EXPECT_EQ(sink.seen.size(), 1u);
}

TEST_F(command_line_test, a_large_query_shows_its_first_rows_and_counts_the_rest) {
    command_line cl(ctx);
    ASSERT_TRUE(
        cl.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                   "WHERE i < 20000) SELECT i FROM n"));
    const std::string& log = cl.log();
    EXPECT_NE(log.find("\n500\n(pominięto wierszy: 19500)\n(wierszy: 20000)"), std::string::npos)
        << log.substr(log.size() > 200 ? log.size() - 200 : 0);
    EXPECT_EQ(log.find("\n501\n"), std::string::npos);
}

TEST(command_line_rows, long_results_are_cut_and_cells_kept_on_one_line) {
    std::vector<std::vector<std::string>> rows{{"A", "B"}};
    for (int i = 0; i < 3; ++i) rows.push_back({std::to_string(i), "x\ny"});
    EXPECT_EQ(format_rows(rows, 5),
              "\nA | B\n--+----\n0 | x y\n1 | x y\n2 | x y\n(pominięto wierszy: 2)\n(wierszy: 5)");
    // Widths count characters, not bytes; a very long value is shortened.
    const std::vector<std::vector<std::string>> polish{
        {"NAZWA", "N"}, {"Łódź", "1"}, {std::string(100, 'z'), "2"}};
    const std::string out = format_rows(polish, 2);
    EXPECT_NE(out.find("\nŁódź" + std::string(56, ' ') + " | 1"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(57, 'z') + "... | 2"), std::string::npos) << out;
    EXPECT_EQ(format_rows({}, 0), "");
}

}  // namespace
}  // namespace orb::shell
