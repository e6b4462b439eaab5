// The availability query against a real FTP server: the query file, the
// polling for the answer with its exact name, the answer read, failures.
#include "orders/send_zap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/atomic_file.h"
#include "formats/record_xml.h"
#include "orders/query_session.h"
#include "support/send_fixture.h"

namespace orb::orders {
namespace {

using test::send_folder;
namespace fs = std::filesystem;

const char* const answer_doc =
    "<?xml version=\"1.0\" encoding=\"Windows-1250\" standalone=\"yes\"?>"
    "<odp><t_ans><linia>Dost\xEApne: 5 szt.</linia></t_ans>"
    "<t_ans><linia></linia></t_ans><t_ans><linia>Termin: 2 dni</linia></t_ans></odp>";

fs::path customer_dir(const send_folder& f) {
    return f.server.home().path() / "kat" / "000123";
}

TEST(send_zap, the_query_file_is_on_the_server_and_its_moment_returned) {
    send_folder f;
    EXPECT_EQ(send_zap(f.ctx, 42, "AB-12   "), "20120702090000");
    const fs::path file = f.remote("20120702090000_00000042_000123.ask");
    ASSERT_TRUE(fs::exists(file));
    result<std::string> bytes = read_file(file.string());
    ASSERT_TRUE(bytes.ok());
    auto rows = formats::read_record_xml(
        *bytes, {{"KOD_PROD", 'C', 20, 0}, {"INDEKS", 'N', 8, 0}, {"ILOSC", 'N', 8, 0}});
    ASSERT_TRUE(rows.ok()) << rows.message();
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(std::get<std::string>((*rows)[0][0]), "AB-12");
    EXPECT_EQ(std::get<double>((*rows)[0][1]), 42);
    EXPECT_EQ(std::get<double>((*rows)[0][2]), 1);
    EXPECT_NE(bytes->find("<t_ask>"), std::string::npos);
    EXPECT_TRUE(send_folder::files_in(f.staging()).empty());
}

TEST(send_zap, a_failed_upload_gives_an_empty_result) {
    send_folder f;
    f.server.stop();
    EXPECT_EQ(send_zap(f.ctx, 42, "AB-12"), "");
    ASSERT_FALSE(f.note.messages().empty());
    EXPECT_EQ(f.note.messages().back().title, "Transfer nieudany...");
    EXPECT_EQ(f.note.messages().back().text, "Spróbuj ponownie...");
    EXPECT_EQ(f.note.messages().back().timeout_ms, 4000);
    EXPECT_TRUE(send_folder::files_in(f.staging()).empty());
}

TEST(query_session, polls_until_the_answer_with_the_exact_name_comes) {
    send_folder f;
    query_session q(f.ctx, {42, "AB-12", "Łożysko"});
    EXPECT_EQ(q.poll(), query_session::poll_result::not_polling);
    ASSERT_TRUE(q.send());
    EXPECT_EQ(q.stamp(), "20120702090000");
    EXPECT_EQ(q.answer(), "wysłano zapytanie, czekaj na odpowiedź...");
    EXPECT_TRUE(q.polling());

    // Answers to another index, another customer or an older query are not ours.
    for (const char* other :
         {"20120702090000_00000043_000123.ans", "20120702090000_00000042_000124.ans",
          "20120702085959_00000042_000123.ans"})
        f.server.home().write(std::string("kat/000123/") + other, answer_doc);

    f.clock.set({2012, 7, 2, 9, 0, 10});
    EXPECT_EQ(q.poll(), query_session::poll_result::no_answer);
    f.clock.set({2012, 7, 2, 9, 0, 20});
    EXPECT_EQ(q.poll(), query_session::poll_result::no_answer);
    EXPECT_EQ(q.answer(),
              "2012.07.02 09:00:20\r\n2012.07.02 09:00:10\r\n"
              "wysłano zapytanie, czekaj na odpowiedź...");
    EXPECT_TRUE(q.polling());

    const std::string mine = "20120702090000_00000042_000123.ans";
    f.server.home().write("kat/000123/" + mine, answer_doc);
    EXPECT_EQ(q.poll(), query_session::poll_result::answered);
    EXPECT_EQ(q.answer(), "Dostępne: 5 szt.\r\n\r\nTermin: 2 dni\r\n");
    EXPECT_FALSE(q.polling());
    EXPECT_FALSE(fs::exists(customer_dir(f) / mine));          // deleted on the server
    EXPECT_TRUE(fs::exists(f.dir.path() / "ask_ans" / mine));  // the copy stays
    EXPECT_EQ(send_folder::files_in(customer_dir(f)).size(), 3u);
    EXPECT_EQ(q.poll(), query_session::poll_result::not_polling);
}

TEST(query_session, a_new_query_waits_for_its_own_answer) {
    send_folder f;
    query_session q(f.ctx, {42, "AB-12", ""});
    ASSERT_TRUE(q.send());
    f.clock.set({2012, 7, 2, 9, 1, 0});
    ASSERT_TRUE(q.send());
    EXPECT_EQ(q.stamp(), "20120702090100");
    EXPECT_EQ(q.answer(), "wysłano zapytanie, czekaj na odpowiedź...");
    f.server.home().write("kat/000123/20120702090000_00000042_000123.ans", answer_doc);
    EXPECT_EQ(q.poll(), query_session::poll_result::no_answer);
    // A failed sending keeps the earlier stamp and polling.
    f.server.stop();
    EXPECT_FALSE(q.send());
    EXPECT_EQ(q.stamp(), "20120702090100");
    EXPECT_TRUE(q.polling());
    // and the failed probe ends polling.
    EXPECT_EQ(q.poll(), query_session::poll_result::probe_failed);
    EXPECT_FALSE(q.polling());
}

TEST(query_session, an_unreadable_answer_leaves_the_box_empty) {
    // A document that is no answer is set aside and named; one without
    // records is an empty answer.
    struct case_ {
        const char* what;
        const char* doc;
        bool set_aside;
    } cases[] = {{"not XML", "Odpowiedź bez znaczników", true}, {"no records", "<odp/>", false}};
    const std::string name = "20120702090000_00000007_000123.ans";
    for (const case_& c : cases) {
        SCOPED_TRACE(c.what);
        send_folder f;
        query_session q(f.ctx, {7, "X", ""});
        ASSERT_TRUE(q.send());
        f.server.home().write("kat/000123/" + name, c.doc);
        EXPECT_EQ(q.poll(), query_session::poll_result::answered);
        EXPECT_EQ(q.answer(), "");
        EXPECT_FALSE(q.polling());
        EXPECT_EQ(std::filesystem::exists(f.ctx.sys_dir + "ask_ans/" + name), !c.set_aside);
        EXPECT_EQ(f.ctx.bad_files,
                  c.set_aside ? std::vector<std::string>{name} : std::vector<std::string>{});
        bool named = false;
        for (const auto& m : f.note.messages())
            named = named || m.text.find(name) != std::string::npos;
        EXPECT_EQ(named, c.set_aside);
    }
}

}  // namespace
}  // namespace orb::orders
