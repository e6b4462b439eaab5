// orb-tarif-cli transfer as a process against a real FTP server with a
// profile issued for it: an update pair on the server is imported into the
// basic list and the closing message printed; a dead server still ends with
// the closing message, a saved akt_uday and exit status 1.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "app/cli_process.h"
#include "app/ftp_profile.h"
#include "formats/dbf.h"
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

}  // namespace
