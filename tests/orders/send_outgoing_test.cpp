// The outgoing record file against a real FTP server: its name, the upload
// under glob_fol, and the staged copy gone whatever happened.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/atomic_file.h"
#include "orders/outgoing_file.h"
#include "orders/temp_table.h"
#include "support/send_fixture.h"

namespace orb::orders {
namespace {

using test::send_folder;

TEST(outgoing_name, stamp_key_and_customer_as_six_digits) {
    struct name_case {
        int customer;
        date_time when;
        const char* key;
        const char* ext;
        const char* name;
    } cases[] = {
        {123, {2012, 3, 2, 9, 5, 3}, "000007", "zmc", "20120302090503_000007_000123.zmc"},
        {999999,
         {2026, 12, 31, 23, 59, 59},
         "00012345",
         "ask",
         "20261231235959_00012345_999999.ask"},
        {1, {2000, 1, 1, 0, 0, 0}, "ABC123", "wyd", "20000101000000_ABC123_000001.wyd"},
    };
    shell::context ctx;
    for (const name_case& c : cases) {
        ctx.profile.glob_user_nr = c.customer;
        EXPECT_EQ(outgoing_name(ctx, c.when, c.key, c.ext), c.name);
    }
}

store::table* query_table(shell::context& ctx) {
    store::table_def def{
        "T_ASK", {{"KOD_PROD", 'C', 20, 0}, {"INDEKS", 'N', 8, 0}, {"ILOSC", 'N', 8, 0}}, {}};
    store::table* t = recreate_temp(ctx, def, "T_ASK");
    EXPECT_TRUE(t);
    if (t) {
        EXPECT_TRUE(
            t->append({{"KOD_PROD", std::string("Ł-100")}, {"INDEKS", 42.0}, {"ILOSC", 1.0}}));
    }
    return t;
}

TEST(send_outgoing, a_table_reaches_glob_fol_and_the_staged_copy_is_gone) {
    send_folder f;
    store::table* t = query_table(f.ctx);
    ASSERT_TRUE(t);
    const std::string name = "20120302090503_00000042_000123.ask";
    // A stale copy of the same name in the staging folder is replaced.
    f.dir.write("temp/" + name, "stale");
    ASSERT_TRUE(send_outgoing(f.ctx, *t, name)) << testing::PrintToString(f.note.message_texts());
    ASSERT_TRUE(std::filesystem::exists(f.remote(name)));
    result<std::string> bytes = read_file(f.remote(name).string());
    ASSERT_TRUE(bytes.ok());
    auto rows = formats::read_record_xml(*bytes, {{"KOD_PROD", 'C', 20, 0}, {"INDEKS", 'N', 8, 0}});
    ASSERT_TRUE(rows.ok()) << rows.message();
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(std::get<std::string>((*rows)[0][0]), "Ł-100");
    EXPECT_EQ(std::get<double>((*rows)[0][1]), 42.0);
    EXPECT_NE(bytes->find("<t_ask>"), std::string::npos);
    EXPECT_TRUE(send_folder::files_in(f.staging()).empty());
    for (const auto& m : f.note.messages()) EXPECT_NE(m.title, "Nic z tego...") << m.text;
}

TEST(send_outgoing, a_failed_upload_answers_false_and_removes_the_staged_copy) {
    send_folder f;
    store::table* t = query_table(f.ctx);
    ASSERT_TRUE(t);
    f.server.stop();
    EXPECT_FALSE(send_outgoing(f.ctx, *t, "20120302090503_00000042_000123.ask"));
    EXPECT_TRUE(send_folder::files_in(f.staging()).empty());
    EXPECT_FALSE(f.note.messages().empty());  // the FTP client said why
}

TEST(send_outgoing, nothing_is_uploaded_when_the_file_cannot_be_staged_or_written) {
    {
        send_folder f;
        store::table* t = query_table(f.ctx);
        ASSERT_TRUE(t);
        f.dir.write("temp", "a file where the staging folder should be");
        EXPECT_FALSE(send_outgoing(f.ctx, *t, "x.ask"));
        EXPECT_FALSE(std::filesystem::exists(f.remote("x.ask")));
        ASSERT_EQ(f.note.messages().size(), 1u);
        EXPECT_EQ(f.note.messages()[0].title, "Nic z tego...");
    }
    {
        // No customer profile: no customer number to name the file by.
        send_folder f;
        store::table* t = query_table(f.ctx);
        ASSERT_TRUE(t);
        f.ctx.profile_loaded = false;
        EXPECT_FALSE(send_outgoing(f.ctx, *t, "z.ask"));
        EXPECT_TRUE(send_folder::files_in(f.server.home().path() / "kat").empty());
        EXPECT_TRUE(send_folder::files_in(f.staging()).empty());
    }
    {
        send_folder f;
        formats::record_table bad{"T_X", {{"KOD", 'C', 2, 0}}, {{std::string("ABC")}}};
        EXPECT_FALSE(send_outgoing(f.ctx, bad, "y.ask"));
        EXPECT_FALSE(std::filesystem::exists(f.remote("y.ask")));
        EXPECT_TRUE(send_folder::files_in(f.staging()).empty());
        ASSERT_EQ(f.note.messages().size(), 1u);
        EXPECT_NE(f.note.messages()[0].text.find("kod"), std::string::npos);
    }
}

}  // namespace
}  // namespace orb::orders
