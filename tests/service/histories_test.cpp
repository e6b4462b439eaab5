// The service histories: what one answer file reads as (the VIN of its
// first line only, the time from its name, every line), the files that are
// no history (empty, binary, not XML, another encoding, no lines, too big),
// the list rebuilt from "import/" keeping earlier answers, the cap on what is
// shown, and the download from a real FTP server: fetched, deleted there,
// a bad file set aside and named in the transfer log, a stopped server.
#include "service/histories.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/dates.h"
#include "service/history_fetch.h"
#include "service_folder.h"

namespace orb::service {
namespace {

using test::answer_xml;
using test::service_folder;
using test::temp_dir;
namespace fs = std::filesystem;

const char* const a1 = "20240510120000_000001_000123.anh";
const char* const a2 = "20240516093015_000002_000123.anh";

TEST(read_history, an_answer_file_field_by_field) {
    temp_dir d;
    d.write(a2, answer_xml({"WDB22222222000002 MAZUR Puszcza 4x4", "2023.04.11 przegląd okresowy",
                            "WDB99999999000009 nie ten pojazd", "2024.01.20 wymiana sprzęgła"}));
    const auto h = read_history((d.path() / a2).string(), a2);
    ASSERT_TRUE(h.ok()) << h.message();
    EXPECT_EQ(h->vin, "WDB22222222000002");
    EXPECT_EQ(ttoc(h->time_rej), "2024.05.16 09:30:15");
    EXPECT_EQ(h->plik, std::string("import/") + a2);
    EXPECT_EQ(h->info,
              "WDB22222222000002 MAZUR Puszcza 4x4\n2023.04.11 przegląd okresowy\n"
              "WDB99999999000009 nie ten pojazd\n2024.01.20 wymiana sprzęgła\n");
}

TEST(read_history, what_is_no_history_says_why) {
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "Plik jest pusty"},
        {"binary", std::string("\x00\x01\x02\xff\xfe PK\x03\x04", 10),
         "nie jest plikiem odpowiedzi"},
        {"not XML", "linia 1\nlinia 2\n", "nie jest plikiem odpowiedzi"},
        {"cut short", answer_xml({"WDB22222222000002"}).substr(0, 80),
         "nie jest plikiem odpowiedzi"},
        {"another encoding", answer_xml({"WDB22222222000002"}, "ISO-8859-2"),
         "nie jest plikiem odpowiedzi"},
        {"no lines", answer_xml({}), "Historia nie zawiera żadnej linii"},
    };
    temp_dir d;
    for (const auto& c : cases) {
        d.write(a1, c.bytes);
        const auto h = read_history((d.path() / a1).string(), a1);
        ASSERT_FALSE(h.ok()) << c.name;
        EXPECT_NE(h.message().find(c.why), std::string::npos) << c.name << ": " << h.message();
    }
}

TEST(read_history, utf8_and_a_name_without_a_stamp) {
    temp_dir d;
    d.write("inna_nazwa.anh", answer_xml({"SUV1234567890ABCDEF żółć"}, "UTF-8"));
    const auto h = read_history((d.path() / "inna_nazwa.anh").string(), "inna_nazwa.anh");
    ASSERT_TRUE(h.ok()) << h.message();
    EXPECT_EQ(h->vin, "SUV1234567890ABCD");  // 17 characters of the first line
    EXPECT_TRUE(h->time_rej.empty());
    EXPECT_EQ(h->info, "SUV1234567890ABCDEF żółć\n");
}

TEST(read_history, a_huge_file_is_refused_and_a_long_one_shown_cut) {
    temp_dir d;
    {
        std::ofstream out(d.path() / a1, std::ios::binary);
        out << answer_xml({"WDB22222222000002"});
        out << std::string(max_history_bytes, ' ');
    }
    const auto big = read_history((d.path() / a1).string(), a1);
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.message().find("za duży"), std::string::npos) << big.message();

    std::vector<std::string> lines(3000, std::string(60, 'x'));
    lines[0] = "WDB22222222000002";
    d.write(a2, answer_xml(lines));
    const auto h = read_history((d.path() / a2).string(), a2);
    ASSERT_TRUE(h.ok()) << h.message();
    EXPECT_GT(h->info.size(), max_shown_chars);
    const std::string shown = shown_info(h->info);
    EXPECT_EQ(shown.substr(0, max_shown_chars), h->info.substr(0, max_shown_chars));
    EXPECT_NE(shown.find("dalsza część historii pominięta"), std::string::npos);
    EXPECT_LT(shown.size(), max_shown_chars + 200);
    EXPECT_EQ(shown_info("krótka\n"), "krótka\n");
    EXPECT_EQ(info_line("a\nb\n", 10), "a b");
}

TEST(list_histories, every_copy_in_import_in_stamp_order_bad_ones_left_out_and_kept) {
    service_folder f;
    fs::create_directories(f.import_dir());
    test::put(f.import_dir() / a2, answer_xml({"WDB22222222000002 druga"}));
    test::put(f.import_dir() / a1, answer_xml({"WDB11111111000001 pierwsza"}));
    test::put(f.import_dir() / "20240517000000_000003_000123.anh", "");
    test::put(f.import_dir() / "20240511000000_000001_000123.zmp", "inny plik");
    const history_list l = list_histories(f.ctx);
    ASSERT_EQ(l.rows.size(), 2u);
    EXPECT_EQ(l.rows[0].vin, "WDB11111111000001");
    EXPECT_EQ(l.rows[1].vin, "WDB22222222000002");
    ASSERT_EQ(l.skipped.size(), 1u);
    EXPECT_EQ(l.skipped[0].name, "20240517000000_000003_000123.anh");
    EXPECT_TRUE(fs::exists(f.import_dir() / "20240517000000_000003_000123.anh"));
}

std::string transfer_log(const service_folder& f) {
    return temp_dir::read(f.dir.path() / "ftp.log");
}

TEST(fetch_histories, fetched_deleted_on_the_server_and_listed_with_the_earlier_ones) {
    service_folder f(true);
    fs::create_directories(f.import_dir());
    test::put(f.import_dir() / a1, answer_xml({"WDB11111111000001 z wczoraj"}));
    const fs::path c = f.customer_dir();
    test::put(c / a2, answer_xml({"WDB22222222000002 nowa", "2024.01.20 sprzęgło"}));
    const std::string bad = "20240517080000_000003_000123.anh";
    test::put(c / bad, std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    test::put(c / "20240517080000_000003_000999.ans", "cudza odpowiedź");
    test::put(c / "historia.anh", answer_xml({"WDB33333333000003"}));

    const history_fetch_report rep = fetch_histories(f.ctx);
    EXPECT_TRUE(rep.ok());
    EXPECT_EQ(rep.listed, 2);
    EXPECT_EQ(rep.fetched, 2);
    EXPECT_EQ(rep.set_aside, 1);
    // The histories left the server; what the mask does not take stays there.
    EXPECT_EQ(service_folder::files_in(c),
              (std::vector<std::string>{"20240517080000_000003_000999.ans", "historia.anh"}));
    EXPECT_TRUE(fs::exists(f.import_dir() / a2));
    EXPECT_FALSE(fs::exists(f.import_dir() / bad));  // set aside, kept in import/bad
    const auto bad_copies = service_folder::files_in(f.import_dir() / "bad");
    ASSERT_EQ(bad_copies.size(), 1u);
    EXPECT_EQ(bad_copies[0].rfind(bad, 0), 0u) << bad_copies[0];
    EXPECT_NE(transfer_log(f).find(bad), std::string::npos);

    const history_list l = list_histories(f.ctx);
    ASSERT_EQ(l.rows.size(), 2u);
    EXPECT_EQ(l.rows[0].vin, "WDB11111111000001");  // read before, still listed
    EXPECT_EQ(l.rows[1].vin, "WDB22222222000002");
    EXPECT_EQ(l.rows[1].info, "WDB22222222000002 nowa\n2024.01.20 sprzęgło\n");

    // A second fetch finds nothing new and the list stays as it was.
    EXPECT_TRUE(fetch_histories(f.ctx).ok());
    EXPECT_EQ(list_histories(f.ctx).rows.size(), 2u);
}

TEST(fetch_histories, a_stopped_server_fetches_nothing_and_keeps_the_list) {
    service_folder f(true);
    fs::create_directories(f.import_dir());
    test::put(f.import_dir() / a1, answer_xml({"WDB11111111000001"}));
    f.server->stop();
    const history_fetch_report rep = fetch_histories(f.ctx);
    EXPECT_FALSE(rep.connected);
    EXPECT_FALSE(rep.ok());
    ASSERT_FALSE(f.note.messages().empty());
    EXPECT_EQ(f.note.messages().back().title, "Nic z tego...");
    EXPECT_EQ(list_histories(f.ctx).rows.size(), 1u);
}

TEST(fetch_histories, a_download_that_breaks_leaves_no_copy_and_the_server_keeps_the_file) {
    service_folder f;
    test::ftp_server_options o;
    o.stall_name = a2;
    test::ftp_server srv(o);
    const fs::path c = srv.home().path() / "kat" / "000123";
    test::put(c / a1, answer_xml({"WDB11111111000001 pierwsza"}));
    test::put(c / a2, answer_xml({"WDB22222222000002 druga"}));
    shell::customer_profile& p = f.ctx.profile;
    p.glob_user_nr = 123;
    p.glob_host = srv.host();
    p.glob_fol = "kat/";
    p.glob_usr = test::ftp_server::user;
    p.glob_pwd = test::ftp_server::password;
    p.ftp_connect_timeout = 2;
    p.ftp_stall_timeout = 2;
    f.ctx.profile_loaded = true;

    const history_fetch_report rep = fetch_histories(f.ctx);
    EXPECT_FALSE(rep.ok());
    EXPECT_EQ(rep.listed, 2);
    EXPECT_EQ(rep.fetched, 1);
    EXPECT_EQ(service_folder::files_in(f.import_dir()), std::vector<std::string>{a1});
    EXPECT_EQ(service_folder::files_in(c), std::vector<std::string>{a2});
    const history_list l = list_histories(f.ctx);
    ASSERT_EQ(l.rows.size(), 1u);
    EXPECT_EQ(l.rows[0].vin, "WDB11111111000001");
}

}  // namespace
}  // namespace orb::service
