// orb-tarif-cli transfer as a process against a real FTP server with a
// profile issued for it: an update pair on the server is imported into the
// basic list and the closing message printed; a dead server still ends with
// the closing message, a saved akt_uday and exit status 1.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "app/cli_process.h"
#include "app/ftp_profile.h"
#include "app/gui_process.h"
#include "formats/dbf.h"
#include "formats/record_xml.h"
#include "support/ftp_server.h"

namespace {

namespace fs = std::filesystem;
using orb::test::cli_result;
using orb::test::ftp_server;
using orb::test::temp_dir;

struct transfer_folders : orb::test::profiled_folders {
    explicit transfer_folders(int port) : profiled_folders(port, "dane/", true) {}
};

constexpr const char* k_closing = "Gotowe... | Zakończono transfer plików i aktualizację...";

TEST(transfer_cli, an_update_pair_on_the_server_is_imported_and_the_closing_message_printed) {
    ftp_server srv;
    transfer_folders f(srv.port());
    fs::create_directories(srv.home().path() / "dane/000123");  // the customer's own folder
    ASSERT_TRUE(orb::formats::write_dbf(
        (srv.home().path() / "dane/20260310080000_info.dbf").string(),
        {{"INDEKS", 'N', 8, 0},
         {"KOD_PROD", 'C', 20, 0},
         {"NAZWA", 'C', 50, 0},
         {"CENAS", 'N', 12, 3}},
        {{false, {4.0, std::string("AB-4"), std::string("Klocki hamulcowe"), 120.5}},
         {false, {7.0, std::string("CD-7"), std::string("Filtr oleju"), 19.99}}},
        orb::codepage::cp1250, orb::date_time{2026, 3, 10}));
    srv.home().write("dane/20260310080000_info.drl", "KOD_PROD\r\nNAZWA\r\nCENAS\r\n");

    const cli_result r = f.cli({"transfer"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find(k_closing), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Import cennika, czekaj..."), std::string::npos) << r.err;

    const cli_result list =
        f.cli({"list", "CENY_XX", "--order", "3", "--fields", "INDEKS,KOD_PROD,NAZWA,CENA"});
    ASSERT_EQ(list.exit_code, 0) << list.err;
    EXPECT_EQ(list.out,
              "INDEKS\tKOD_PROD\tNAZWA\tCENA\n"
              "4\tAB-4\tKlocki hamulcowe\t120.500\n"
              "7\tCD-7\tFiltr oleju\t19.990\n");
    EXPECT_TRUE(fs::exists(f.data.path() / "import/20260310080000_info.dbf"));
    const cli_result day = f.cli({"get", "akt_uday"});
    EXPECT_EQ(day.exit_code, 0) << day.err;
    // The machine's today, as the run's clock takes it.
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char today[16];
    std::strftime(today, sizeof today, "%Y.%m.%d", &tm);
    EXPECT_NE(day.out.find(today), std::string::npos) << day.out;
}

TEST(transfer_cli, a_dead_server_still_closes_and_fails) {
    ftp_server srv;
    transfer_folders f(srv.port());
    srv.stop();
    const cli_result r = f.cli({"transfer"});
    EXPECT_EQ(r.exit_code, 1);
    // The refusal once, with its cause; the closing line says it failed.
    const std::string refusal =
        "Nic z tego... | Nie można nawiązać połączenia z serwerem...\nftp | Serwer 127.0.0.1 "
        "odmówił połączenia";
    const size_t at = r.err.find(refusal);
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(refusal, at + 1), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(k_closing), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Są problemy... | Zakończono transfer plików z problemami... Nieudane: "),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(f.data.path() / "AKT_UZUP.MEM"));
    EXPECT_EQ(f.cli({"transfer", "extra"}).exit_code, 2);
}

TEST(transfer_cli, a_cron_run_meeting_a_bad_file_of_every_kind_reads_the_rest_and_says_so) {
    ftp_server srv;
    transfer_folders f(srv.port());
    const auto dane = srv.home().path() / "dane";
    fs::create_directories(dane / "000123");
    // The update: a good table whose companion is not text.
    ASSERT_TRUE(orb::formats::write_dbf((dane / "20260310080000_info.dbf").string(),
                                        {{"INDEKS", 'N', 8, 0}, {"KOD_PROD", 'C', 20, 0}},
                                        {{false, {4.0, std::string("AB-4")}}},
                                        orb::codepage::cp1250, orb::date_time{2026, 3, 10}));
    srv.home().write("dane/20260310080000_info.drl", std::string("KOD_PROD\r\n\0\x01", 12));
    // The stock: 17 bytes that are no table.
    srv.home().write("dane/20260311080000_stan.dbf", "tylko 17 bajtow!!");
    srv.home().write("dane/20260311080000_stan.drl", "stany\r\n");
    // The substitutes: a table cut short in its records.
    const std::string zami = (dane / "20260312080000_zami.dbf").string();
    ASSERT_TRUE(orb::formats::write_dbf(zami,
                                        {{"KOD_PROD", 'C', 20, 0}, {"KOD_PROD_Z", 'C', 20, 0}},
                                        {{false, {std::string("A"), std::string("B")}},
                                         {false, {std::string("C"), std::string("D")}}},
                                        orb::codepage::cp1250, orb::date_time{2026, 3, 12}));
    fs::resize_file(zami, fs::file_size(zami) - 30);
    srv.home().write("dane/20260312080000_zami.drl", "zamienniki\r\n");
    // A confirmation and an answer that are no record files, and a good answer.
    srv.home().write("dane/000123/20260301100000_000007_000123.zmp", "to nie jest XML\n");
    srv.home().write("dane/000123/20260314101500_00000005_000123.ans", "<orb_records><t");
    orb::formats::record_table answer;
    answer.name = "t_ans";
    answer.fields = {{"linia", 'C', 40, 0}};
    answer.rows = {{std::string("Dostępne: 2 szt.")}};
    const auto doc = orb::formats::write_record_xml(answer);
    ASSERT_TRUE(doc);
    srv.home().write("dane/000123/20260314101600_00000006_000123.ans", *doc);

    // The desktop program is open on the same data folder meanwhile.
    ASSERT_EQ(f.cli({"set", "sys_dir", f.data.str()}).exit_code, 0);
    orb::test::gui_process gui(f.start.str(), {});
    ASSERT_TRUE(
        orb::test::wait_for([&] { return fs::is_directory(f.data.path() / "temp"); }, 20000));

    const cli_result r = f.cli({"--yes", "transfer"}, orb::test::cli_start::cron);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    const std::vector<std::string> bad = {
        "20260310080000_info.drl",          "20260310080000_info.dbf",
        "20260311080000_stan.drl",          "20260311080000_stan.dbf",
        "20260312080000_zami.drl",          "20260312080000_zami.dbf",
        "20260301100000_000007_000123.zmp", "20260314101500_00000005_000123.ans"};
    // The closing line is the last one and names every file set aside.
    const std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
    EXPECT_EQ(last.rfind("Są problemy... | Zakończono transfer plików z problemami...", 0), 0u)
        << r.err;
    EXPECT_NE(last.find("Odłożono do folderu import/bad/ plików: 8 ("), std::string::npos) << last;
    for (const auto& name : bad) {
        EXPECT_NE(last.find(name), std::string::npos) << name << "\n" << last;
        bool there = false;
        for (const auto& e : fs::directory_iterator(f.data.path() / "import/bad"))
            there = there || e.path().filename().string().rfind(name + ".", 0) == 0;
        EXPECT_TRUE(there) << name;
    }
    EXPECT_EQ(r.err.find("Zamykanie po awarii"), std::string::npos) << r.err;
    // The good answer was read in; the log says what was set aside and why.
    EXPECT_TRUE(fs::exists(f.data.path() / "ask_ans/20260314101600_00000006_000123.ans"));
    const std::string log = temp_dir::read(f.data.path() / "ftp.log");
    size_t set_aside = 0;
    for (size_t p = 0; (p = log.find("\tSET ASIDE\t", p)) != std::string::npos; ++p) ++set_aside;
    EXPECT_EQ(set_aside, bad.size()) << log;
    EXPECT_TRUE(gui.running()) << "the desktop program stays open";
}

}  // namespace
